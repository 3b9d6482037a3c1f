/*
 * Plays noise through hosted plug-in instances and checks that the sound stays finite and audible,
 * that MIDI sent in brings none back, and that sample rates from 8 to 192 kHz work. Two
 * parameterised suites divide the work: one runs over allTargets(), the other over stereoTargets()
 * for the sample-rate test. Every instance is opened inside the test that uses it, so no state
 * passes between tests.
 */
#include "tests/host/plugin_targets.h"
#include "tests/host/signals.h"

#include <gtest/gtest.h>

#include <numeric>

namespace velmora::host
{
namespace
{

class BlocksOnEveryTarget : public testing::TestWithParam<Target>
{
};

class BlocksOnStereoTargets : public testing::TestWithParam<Target>
{
};

TEST_P(BlocksOnEveryTarget, RunBlocksOfAnySizeUpToTheMaximum)
{
    const auto plugin = open(GetParam(), 48000.0, 8192);
    // The sizes sit on and around 256 and reach the 8192 maximum, and short blocks also follow the
    // longest one. They add up to 21770 frames, and the noise is made exactly that long.
    const std::vector<int> sizes = {1, 7, 255, 256, 257, 4097, 8192, 1, 2, 511, 8191};
    const int frames = std::accumulate(sizes.begin(), sizes.end(), 0);
    const Channels output = render(*plugin, noise(plugin->numInputs(), frames, 1), sizes);
    EXPECT_TRUE(allFinite(output));
    EXPECT_GT(rms(output), 1e-4);
}

TEST_P(BlocksOnEveryTarget, SendNoMidiBack)
{
    const auto plugin = open(GetParam(), 48000.0, 512);
    plugin->sendMidi({0, {0xC0, 0x02}});        // program change
    plugin->sendMidi({100, {0xB0, 0x07, 100}}); // controller 7
    plugin->sendMidi({511, {0xB0, 0x01, 64}});  // controller 1, on the last frame
    const Channels output = render(*plugin, noise(plugin->numInputs(), 2048, 2), 512);
    EXPECT_TRUE(allFinite(output));
    EXPECT_TRUE(plugin->takeMidiOutput().empty());
}

// With its parameters as loaded, then (once it has them) all at 1 and all at 0.
TEST_P(BlocksOnStereoTargets, RunAtEverySampleRate)
{
    for (const double rate : {8000.0, 44100.0, 48000.0, 96000.0, 192000.0})
    {
        SCOPED_TRACE(rate);
        const auto plugin = open(GetParam(), rate, 512);
        const int quarterSecond = static_cast<int>(rate / 4);
        // -1 stands for leaving the parameters untouched and must come first: the three passes
        // share one instance, and nothing puts the loaded values back.
        for (const float extreme : {-1.0f, 1.0f, 0.0f})
        {
            SCOPED_TRACE(extreme < 0.0f ? "as loaded" : extreme > 0.0f ? "at 1" : "at 0");
            if (extreme >= 0.0f)
                for (const char* name : velmoraParameters)
                    plugin->setParameter(name, extreme);
            const Channels output = render(*plugin, noise(2, quarterSecond, 3), 512);
            ASSERT_TRUE(allFinite(output));
            EXPECT_GT(rms(output), 1e-4);
        }
    }
}

const auto label = [](const testing::TestParamInfo<Target>& info) { return info.param.label(); };
INSTANTIATE_TEST_SUITE_P(Formats, BlocksOnEveryTarget, testing::ValuesIn(allTargets()), label);
INSTANTIATE_TEST_SUITE_P(Formats, BlocksOnStereoTargets, testing::ValuesIn(stereoTargets()), label);

} // namespace
} // namespace velmora::host
