// A MIDI program change is loaded later than it comes: on the message thread, once the
// "preset_loader" thread has handed it over. What the host sets in the meantime must win over
// that load, as it would over a load that took no time, and the host must hear the outcome.
#include "core/plugin_core.h"
#include "core/process/plugin_patch.h"
#include "norl/module/norl_module.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <array>

namespace velmora
{
namespace
{

constexpr int kMix = PluginProcess::kMix;
constexpr int kVolume = PluginProcess::kVolume;
constexpr int kFrames = 256;

/// The values the host was told last, through the processor's listeners.
class HostEar final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        if (index >= 0 && index < PluginProcess::kParameterCount)
            told[static_cast<std::size_t>(index)] = value;
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    std::array<float, PluginProcess::kParameterCount> told{};
};

class PluginCoreLateLoadTest : public testing::Test
{
public:
    ~PluginCoreLateLoadTest() override { core.removeListener(&ear); }

protected:
    PluginCoreLateLoadTest()
    {
        core.setPlayConfigDetails(2, 2, 48000.0, kFrames);
        core.prepareToPlay(48000.0, kFrames);
        // A preset of the user's library with "Mix" at 0.8 and "Volume" at 0.6, assigned to MIDI
        // program 3; the program playing has other values.
        core.setParameterNotifyingHost(kMix, 0.8f);
        core.setParameterNotifyingHost(kVolume, 0.6f);
        core.savePreset("[User]/Wide.xml", core.getPresetManagerModel()->getProgramXmlText(false),
                        "Wide", "", "", "");
        core.setParameterNotifyingHost(kMix, 0.5f);
        core.setParameterNotifyingHost(kVolume, 0.7f);
        MidiProgramTable table;
        table.set(3, {"Wide", "[User]/Wide.xml"});
        core.getPresetManagerModel()->setMidiProgramTable(table);
        core.notifyLoaderThread();
        core.addListener(&ear);
    }

    /// The host's automation: through the host's parameter, as a wrapper sets it.
    void automate(int index, float value) { core.getParameters()[index]->setValue(value); }

    /// One block of a steady input; whether the processor rendered it.
    bool block(juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer(2, kFrames);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 0.25f, kFrames);
        core.processBlock(buffer, midi);
        return buffer.getSample(0, kFrames - 1) != 0.25f;
    }

    test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    PluginCore core;
    HostEar ear;
};

TEST_F(PluginCoreLateLoadTest, WhatTheHostSetAfterAMidiProgramChangeWinsOnceTheLoadHasEnded)
{
    ASSERT_TRUE(block());
    automate(kVolume, 0.3f); // before the program change: the program's value wins
    juce::MidiBuffer change;
    change.addEvent(juce::MidiMessage::programChange(1, 3), 0);
    block(change);
    // The load waits for the message thread, which the blocks below keep from it.
    automate(kMix, 0.2f);
    EXPECT_FALSE(block());
    automate(kMix, 0.123f); // the newest of the host's values wins
    EXPECT_FALSE(block());
    EXPECT_FLOAT_EQ(core.getValue(kMix), 0.123f) << "the value holds while the load waits";

    // Blocks go on while the message thread runs the load, until one renders again.
    bool rendered = false;
    for (int n = 0; n < 1000 && !rendered; ++n)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        rendered = block();
    }
    ASSERT_TRUE(rendered) << "the load ended";
    ASSERT_EQ(core.getProgramName(0), "Wide");

    EXPECT_FLOAT_EQ(core.getValue(kMix), 0.123f);
    EXPECT_FLOAT_EQ(ear.told[kMix], 0.123f) << "the host hears the value that holds";
    EXPECT_NEAR(core.getValue(kVolume), 0.6f, 1e-6f);
    EXPECT_NEAR(ear.told[kVolume], 0.6f, 1e-6f);
    // In the engine: the mix position that crossfades dry and wet, once smoothed (35 ms).
    for (int n = 0; n < 20; ++n)
        block();
    const norl::Module* mix = core.getModule(patch::kPost, patch::post::kMix);
    ASSERT_NE(mix, nullptr);
    EXPECT_NEAR(mix->output(0).buffer()[0], 0.123f, 1e-5f);
}

} // namespace
} // namespace velmora
