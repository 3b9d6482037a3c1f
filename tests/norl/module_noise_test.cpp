#include "module_harness.h"
#include "norl/module/norl_module_noise.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace norl::test
{
namespace
{

/// The generator, frame by frame from a seed.
std::vector<float> expectedNoise(std::uint32_t state, int frames)
{
    std::vector<float> out;
    for (int i = 0; i < frames; ++i)
    {
        state = state * 69069u + 1u;
        if (state == 0xFFFFFFFFu)
            state = 0;
        out.push_back(static_cast<float>(static_cast<std::int32_t>(state)) * 0x1p-31f);
    }
    return out;
}

std::uint32_t seedOf(const ModuleHarness& h)
{
    return dynamic_cast<const UGNoise&>(h.module()).seed();
}

/// Exits with 0 when the first two noise modules made in this process are
/// seeded 1647348 and 1647349.
[[noreturn]] void checkFirstSeedsAndExit()
{
    ModuleHarness first(kTypeNoise);
    ModuleHarness second(kTypeNoise);
    // 1647348 * 69069 + 1 = 2111529317 (mod 2^32).
    const bool ok = first.render0(1)[0] == 2111529317.0f * 0x1p-31f && seedOf(first) == 1647348u &&
                    seedOf(second) == 1647349u;
    std::exit(ok ? 0 : 1);
}

TEST(UGNoiseTest, FirstNoiseOfTheProcessIsSeeded1647348)
{
    // Other tests of this process may have made noise modules already, so
    // the check runs in a fresh copy of the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(checkFirstSeedsAndExit(), ::testing::ExitedWithCode(0), "");
}

TEST(UGNoiseTest, EachModuleTakesTheNextSeedAndFollowsTheGenerator)
{
    ModuleHarness first(kTypeNoise), second(kTypeNoise);
    EXPECT_EQ(seedOf(second), seedOf(first) + 1u);
    EXPECT_EQ(first.render0(600, 100), expectedNoise(seedOf(first), 600));
    EXPECT_TRUE(first.module().output(0).isVarying());
    // A reset does not reseed.
    second.render(10);
    second.stream().requestReset();
    const auto expected = expectedNoise(seedOf(second), 15);
    EXPECT_EQ(second.render0(5), std::vector<float>(expected.begin() + 10, expected.end()));
}

TEST(UGNoiseTest, AllOnesStateBecomesZero)
{
    // 3023745526 * 69069 + 1 = 0xFFFFFFFF (mod 2^32).
    constexpr int kSeeded = 60100;
    AudioStream stream;
    stream.registerModuleType(kSeeded, [] { return std::make_unique<UGNoise>(3023745526u); });
    stream.addModule(kSeeded, kPostChain, 1);
    stream.setOutputChannelCount(1);
    stream.mapOutput(0, 1, 0);
    stream.setOutputChannelEnabled(0, true);
    stream.start();
    std::vector<float> out(2);
    float* outputs[] = {out.data()};
    stream.process(nullptr, outputs, 2, {}, false);
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0x1p-31f}));
}

TEST(UGNoiseTest, UnmarkedOutputIsStillRendered)
{
    ModuleHarness h(kTypeNoise);
    Event unmark(kNoiseOption);
    unmark.intValue = 0;
    h.send(unmark);
    EXPECT_EQ(h.render0(8), expectedNoise(seedOf(h), 8));
    const OutputPort& out = h.module().output(0);
    EXPECT_FALSE(out.isSilent() || out.isConstant() || out.isVarying());

    Event mark(kNoiseOption);
    mark.intValue = 7;
    h.send(mark);
    h.render(8);
    EXPECT_TRUE(h.module().output(0).isVarying());
}

} // namespace
} // namespace norl::test
