/*
 * Checks the built VST3 bundle through its host class: what it says of itself, which channel
 * layouts it takes, and whether it still sounds after a change of sample rate. The rendering tests
 * set a layout, prepare the plug-in and then feed it noise from fixed seeds, so that runs repeat.
 */
#include "tests/host/plugin_targets.h"
#include "tests/host/signals.h"
#include "tests/host/vst3_host.h"

#include <gtest/gtest.h>

namespace velmora::host
{
namespace
{

TEST(Vst3Plugin, DescribesTheEffect)
{
    const juce::PluginDescription description = Vst3Plugin::describe(vst3BundlePath());
    EXPECT_EQ(description.name, "Velmora");
    EXPECT_EQ(description.manufacturerName, "Tavrin");
    EXPECT_EQ(description.version, "1.7.3");
    EXPECT_EQ(description.pluginFormatName, "VST3");
    EXPECT_FALSE(description.isInstrument);
}

TEST(Vst3Plugin, TakesMonoToMonoMonoToStereoAndStereoToStereoOnly)
{
    const auto plugin = Vst3Plugin::load(vst3BundlePath());
    // One instance goes through all three layouts, so each turn also tests the switch from the one
    // before.
    for (const auto& [inputs, outputs] : {std::pair{1, 1}, {1, 2}, {2, 2}})
    {
        SCOPED_TRACE(std::to_string(inputs) + " in, " + std::to_string(outputs) + " out");
        ASSERT_TRUE(plugin->setLayout(inputs, outputs));
        plugin->prepare(48000.0, 256);
        EXPECT_EQ(plugin->numInputs(), inputs);
        EXPECT_EQ(plugin->numOutputs(), outputs);
        EXPECT_TRUE(allFinite(render(*plugin, noise(inputs, 1024, 1), 256)));
    }
    // A host may switch a bus off whatever the plug-in says, but not narrow
    // the output below the input.
    EXPECT_FALSE(plugin->setLayout(2, 1));
}

TEST(Vst3Plugin, RunsOnAfterItsRateChanges)
{
    const auto plugin = Vst3Plugin::load(vst3BundlePath());
    ASSERT_TRUE(plugin->setLayout(2, 2));
    for (const double rate : {48000.0, 96000.0, 8000.0, 44100.0})
    {
        SCOPED_TRACE(rate);
        plugin->prepare(rate, 512);
        EXPECT_EQ(plugin->instance().getSampleRate(), rate);
        // A quarter of a second: 12000 frames at 48000 Hz, but 2000 at 8000 Hz, which ends in a
        // block of 464.
        const Channels output = render(*plugin, noise(2, static_cast<int>(rate / 4), 3), 512);
        EXPECT_TRUE(allFinite(output));
        // Silence is finite too, so the level is checked as well.
        EXPECT_GT(rms(output), 1e-4);
    }
}

} // namespace
} // namespace velmora::host
