// The processor as a host meets it: its parameters, its blocks, its MIDI lamps and its recovery
// from input that is not a number.
#include "core/plugin_core.h"
#include "core/process/plugin_patch.h"
#include "norl/module/norl_module_level_meter.h"
#include "norl/voice/norl_audiostream.h"
#include "norl/voice/norl_chain.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace velmora
{
namespace
{

// Holds one processor that tests drive as a host does: values go in through its parameters, sound
// and MIDI through processBlock(). Its members are built in order, so the scratch home and JUCE
// are there before the processor and outlast it.
class PluginCoreTest : public testing::Test
{
protected:
    /// Each test starts from a new program: every parameter at its default.
    PluginCoreTest()
    {
        // The processor comes up with a factory preset, so command 1003, which starts a new
        // program, is needed after preparing to bring the defaults that the tests count on.
        prepare(2, 2);
        core.handleCommand(1003, 0);
    }

    // Can be called again within a test to move the same processor to another layout, rate or
    // block size.
    void prepare(int inputs, int outputs, double rate = 48000.0, int block = 512)
    {
        core.setPlayConfigDetails(inputs, outputs, rate, block);
        core.prepareToPlay(rate, block);
    }

    juce::AudioProcessorParameter& parameter(int index) { return *core.getParameters()[index]; }

    test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    PluginCore core;
};

TEST_F(PluginCoreTest, ANewInstanceStartsWithTheFactorysDefaultProgram)
{
    // A separate instance is needed, since the fixture's own has already been moved on to a new
    // program.
    PluginCore fresh;
    EXPECT_EQ(fresh.getPresetManagerModel()->getPresetAttributes().getPresetId(), "[Fact]/23");
    EXPECT_EQ(fresh.getProgramName(0), "Everyday Ensemble");
    EXPECT_FALSE(fresh.getModifiedFlag()->isSet());
    EXPECT_FLOAT_EQ(fresh.getParameters()[3]->getValue(), 0.4f); // its "Detune"
}

TEST_F(PluginCoreTest, ExposesTheSevenParametersWithStableIdsAtTheirDefaults)
{
    struct Expected
    {
        const char* id;
        const char* name;
        float value;
        const char* text;
    };
    // In the order of the parameter indices, which hosts and the other tests use as plain numbers.
    // The text is how the default value reads, so a change of a range or a unit shows up here too.
    const Expected expected[] = {
        {"highpass", "Highpass", 0.0f, "20.00Hz"}, {"lowpass", "Lowpass", 1.0f, "22.00kHz"},
        {"voices", "Voices", 0.0f, "4"},           {"detune", "Detune", 0.15f, "15.00%"},
        {"stereo", "Stereo", 0.5f, "50.00%"},      {"mix", "Mix", 0.5f, "50.00%"},
        {"volume", "Volume", 0.8695f, "0.00dB"},
    };
    ASSERT_EQ(core.getParameters().size(), 7);
    for (int i = 0; i < 7; ++i)
    {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(&parameter(i));
        ASSERT_NE(withId, nullptr);
        EXPECT_EQ(withId->getParameterID(), e.id);
        EXPECT_EQ(parameter(i).getName(100), e.name);
        EXPECT_FLOAT_EQ(parameter(i).getValue(), e.value);
        EXPECT_FLOAT_EQ(parameter(i).getDefaultValue(), e.value);
        EXPECT_EQ(parameter(i).getCurrentValueAsText(), e.text);
        // Only "Voices", at index 2, moves in steps, one for each of its five texts below; the
        // others count as continuous.
        EXPECT_EQ(parameter(i).isDiscrete(), i == 2);
        EXPECT_EQ(parameter(i).getNumSteps(), i == 2 ? 5 : 9999999);
    }
    EXPECT_EQ(parameter(2).getAllValueStrings(), juce::StringArray({"4", "8", "12", "16", "20"}));
    // The limit of three characters cuts the text of the lowest volume down to its number.
    EXPECT_EQ(parameter(6).getText(0.0f, 3), "-40");
    // A fresh program is not a modified one.
    EXPECT_FALSE(core.getModifiedFlag()->isSet());
}

TEST_F(PluginCoreTest, TypedValuesUseTheFrequencyParserForTheFiltersOnly)
{
    // The expected position of 2000 Hz, worked out apart from the parser: log2(2000 / 440) is
    // about 2.184, which makes p about 0.4877 and the position on the next line about 0.6576.
    const double p = (std::log2(2000.0 / 440.0) + 5.0 / 12.0) / (16.0 / 3.0);
    EXPECT_NEAR(parameter(0).getValueForText("2K"), (p + 0.7580184285) / 1.8943664645, 1e-6);
    // For a parameter that is not a filter, 50 is read in its own unit, per cent, and not as a
    // frequency.
    EXPECT_NEAR(parameter(5).getValueForText("50"), 0.5f, 1e-6);
    EXPECT_NEAR(core.getValueForText(6, "0 dB"), 0.8695f, 1e-4);
}

TEST_F(PluginCoreTest, HostValuesAreClampedAndNonNumbersOrUnknownIndicesIgnored)
{
    auto& mix = parameter(5);
    // A value that is not finite must be dropped and not clamped: infinity does not become 1.0,
    // and the default of 0.5 stays without the program counting as modified.
    for (const float junk : {NAN, INFINITY, -INFINITY})
    {
        mix.setValue(junk);
        EXPECT_FLOAT_EQ(mix.getValue(), 0.5f);
    }
    EXPECT_FALSE(core.getModifiedFlag()->isSet());
    // Finite values out of range are taken, but moved to the nearest end: 1.5 becomes 1.0 and,
    // below, -2 becomes 0.
    mix.setValue(1.5f);
    EXPECT_FLOAT_EQ(mix.getValue(), 1.0f);
    EXPECT_TRUE(core.getModifiedFlag()->isSet());
    mix.setValue(-2.0f);
    EXPECT_FLOAT_EQ(mix.getValue(), 0.0f);

    // One before the first index, one past the last and one far beyond. Each of the four calls
    // must pass without effect.
    for (const int index : {-1, 7, 1 << 30})
    {
        core.setParameterNotifyingHost(index, 0.3f);
        core.beginParameterChangeGesture(index);
        core.endParameterChangeGesture(index);
        core.setValueAtOffset(index, 0, 0.3f);
    }
    // After the ignored indices, a valid one still works, and the host's parameter and the
    // processor report the same value.
    core.setParameterNotifyingHost(5, 0.25f);
    EXPECT_FLOAT_EQ(mix.getValue(), 0.25f);
    EXPECT_FLOAT_EQ(core.getValue(5), 0.25f);
}

TEST_F(PluginCoreTest, AnyMidiRaisesTheInLampAndNothingStaysInTheBuffer)
{
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    // A block without MIDI comes first, to show that rendering alone does not raise the lamp.
    core.processBlock(buffer, midi);
    EXPECT_FALSE(core.takeMidiInActivity());

    // A system exclusive message, neither a note nor a controller: any event at all counts as
    // activity.
    const std::uint8_t sysex[] = {0xF0, 0x7E, 0x7F, 0xF7};
    midi.addEvent(sysex, 4, 3);
    core.processBlock(buffer, midi);
    EXPECT_TRUE(midi.isEmpty());
    EXPECT_TRUE(core.takeMidiInActivity());
    // Asking also clears the lamp, so the second call finds nothing until more MIDI arrives.
    EXPECT_FALSE(core.takeMidiInActivity());
    EXPECT_FALSE(core.takeMidiOutActivity());
}

TEST_F(PluginCoreTest, SuspendedBlocksKeepWhatTheHostGaveThemAndTheChangesForLater)
{
    // With no wet part and the volume at its lowest, -40 dB, the output is simply the input times
    // 10^(-40 / 20) = 0.01, which the end of the test can check.
    parameter(5).setValue(0.0f); // all dry
    parameter(6).setValue(0.0f); // gain 0.01
    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;

    core.suspendProcessing(true);
    buffer.clear();
    // A single sample at 1.0 would come out at about 0.01 if the block were rendered, so finding
    // it unchanged proves that it was left alone.
    buffer.setSample(0, 10, 1.0f);
    core.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getSample(0, 10), 1.0f);

    // The values set before and during the suspension reach the engine with the first block
    // that renders: the smoothed gain starts at its target.
    core.suspendProcessing(false);
    // Without this the gain could still be gliding from its former value when the samples are
    // checked.
    core.reset();
    for (int n = 0; n < 4; ++n)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 0.5f, 256);
        core.processBlock(buffer, midi);
    }
    // 0.5 * 0.01 is 0.005, read at the last sample of the fourth block.
    EXPECT_NEAR(buffer.getSample(0, 255), 0.5f * 0.01f, 1e-6f);
    EXPECT_NEAR(buffer.getSample(1, 255), 0.5f * 0.01f, 1e-6f);
}

TEST_F(PluginCoreTest, ChannelsBeyondTheHostsOutputsAreLeftAlone)
{
    parameter(5).setValue(0.0f);
    // A buffer of three channels for a processor with two outputs, as a host may pass when it has
    // more channels than the plugin uses.
    juce::AudioBuffer<float> buffer(3, 128);
    juce::MidiBuffer midi;
    for (int n = 0; n < 4; ++n)
    {
        for (int c = 0; c < 3; ++c)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 0.25f, 128);
        core.processBlock(buffer, midi);
    }
    EXPECT_EQ(buffer.getSample(2, 127), 0.25f);
    // The first channel did change, so the third kept its value because it was skipped, not
    // because the block was never rendered.
    EXPECT_NE(buffer.getSample(0, 127), 0.25f);
}

TEST_F(PluginCoreTest, EveryLayoutRendersItsChannels)
{
    // Noise on every input; each output carries the ensemble of it at about the input's level,
    // and a mono input reaches both outputs alike.
    for (const auto& [inputs, outputs] : {std::pair{1, 1}, {1, 2}, {2, 2}})
    {
        SCOPED_TRACE(std::to_string(inputs) + " in, " + std::to_string(outputs) + " out");
        prepare(inputs, outputs, 44100.0, 300);
        // Input and output share this buffer. With one input and two outputs the second channel
        // goes in silent, so whatever comes out of it was made from the first.
        juce::AudioBuffer<float> buffer(outputs, 300);
        juce::MidiBuffer midi;
        juce::Random random(7);
        std::vector<double> energy(static_cast<std::size_t>(outputs), 0.0);
        double input = 0.0;
        for (int n = 0; n < 40; ++n)
        {
            for (int c = 0; c < outputs; ++c)
                for (int i = 0; i < 300; ++i)
                    buffer.setSample(c, i, c < inputs ? random.nextFloat() - 0.5f : 0.0f);
            // Measured before processBlock(), which writes the output over the input. The first 20
            // blocks of 300 frames, about 136 ms at 44.1 kHz, are left out of both sums.
            if (n >= 20) // once the voices' delays are full
                input += buffer.getRMSLevel(0, 0, 300);
            core.processBlock(buffer, midi);
            for (int c = 0; c < outputs; ++c)
                if (n >= 20)
                    energy[static_cast<std::size_t>(c)] += buffer.getRMSLevel(c, 0, 300);
        }
        for (int c = 0; c < outputs; ++c)
        {
            // The ratio of summed RMS levels over the same 20 blocks, so 1.0 means as loud as the
            // input. The wide limits allow for how the voices add up, but catch a silent or
            // doubled channel.
            const double level = energy[static_cast<std::size_t>(c)] / input;
            EXPECT_TRUE(std::isfinite(level)) << "channel " << c;
            EXPECT_GT(level, 0.6) << "channel " << c;
            EXPECT_LT(level, 1.4) << "channel " << c;
        }
        if (outputs == 2)
        {
            // Neither side may be more than about a tenth louder than the other, not even when the
            // input is mono.
            EXPECT_NEAR(energy[0] / energy[1], 1.0, 0.1);
        }
    }
}

TEST_F(PluginCoreTest, NamesTwoChannelsOnEachSideAsOneStereoPairInEveryLayout)
{
    for (const auto& [inputs, outputs] : {std::pair{1, 1}, {1, 2}, {2, 2}})
    {
        SCOPED_TRACE(std::to_string(inputs) + " in, " + std::to_string(outputs) + " out");
        prepare(inputs, outputs);
        // Asked through the processor's base class, as JUCE's wrappers ask; JUCE's own answers
        // are "Left" and "Right", and a pair only for a stereo bus.
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
        const juce::AudioProcessor& processor = core;
        for (const int channel : {0, 1})
        {
            // Channels are named by number from one: channel 0 is "1" and channel 1 is "2", even
            // on a side where the layout has only one channel.
            const juce::String name(channel + 1);
            EXPECT_EQ(processor.getInputChannelName(channel), name);
            EXPECT_EQ(processor.getOutputChannelName(channel), name);
            EXPECT_TRUE(processor.isInputChannelStereoPair(channel));
            EXPECT_TRUE(processor.isOutputChannelStereoPair(channel));
        }
        // Past the pair, and for a negative channel, the answers are an empty name and no pair.
        for (const int beyond : {2, 3, -1})
        {
            EXPECT_EQ(processor.getInputChannelName(beyond), "");
            EXPECT_EQ(processor.getOutputChannelName(beyond), "");
            EXPECT_FALSE(processor.isInputChannelStereoPair(beyond));
            EXPECT_FALSE(processor.isOutputChannelStereoPair(beyond));
        }
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }
}

// Input that is not a number, infinite or huge leaves nothing behind in the delay lines,
// filters, smoothers and meters: half a second of clean input after it, the output and the
// levels that the editor's meters read are finite again.
TEST_F(PluginCoreTest, TheOutputAndTheMetersAreFiniteAgainHalfASecondAfterBadInput)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float bad;
        bool everySample; ///< else one sample of the left channel per block, in clean input
    };
    const Case cases[] = {
        {"not a number", kNaN, true},
        {"+infinity", kInfinity, true},
        {"-infinity", -kInfinity, true},
        {"1e30", 1e30f, true},
        {"-1e30", -1e30f, true},
        {"one not a number a block", kNaN, false},
        {"one infinity a block", kInfinity, false},
    };
    constexpr int kFrames = 480; // 10 ms at 48 kHz
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new processor for each case, so what one kind of bad input leaves behind can't spoil
        // the next case or hide in it.
        PluginCore fresh;
        fresh.setPlayConfigDetails(2, 2, 48000.0, kFrames);
        fresh.prepareToPlay(48000.0, kFrames);
        // All the voices are switched on, so the bad samples reach the delay line of each of them.
        fresh.getParameters()[2]->setValue(1.0f); // all 20 voices
        fresh.getParameters()[5]->setValue(0.5f); // dry and wet
        juce::AudioBuffer<float> buffer(2, kFrames);
        juce::MidiBuffer midi;
        // Counts on from block to block, which keeps the sine unbroken: a jump at each block's
        // start would add clicks to the clean input. 0.031 radians a sample is about 237 Hz at 48
        // kHz.
        int phase = 0;
        auto block = [&](bool bad)
        {
            for (int i = 0; i < kFrames; ++i, ++phase)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample(ch, i, 0.4f * std::sin(0.031f * static_cast<float>(phase)));
            // The clean sine is written first in either case; bad input then replaces all of it or
            // a single sample of the left channel.
            if (bad && c.everySample)
                for (int ch = 0; ch < 2; ++ch)
                    juce::FloatVectorOperations::fill(buffer.getWritePointer(ch), c.bad, kFrames);
            else if (bad)
                buffer.setSample(0, phase % kFrames, c.bad);
            fresh.processBlock(buffer, midi);
        };

        // 25 blocks of 10 ms; the 50 clean ones after them give the processor its half second to
        // recover before anything is checked.
        for (int n = 0; n < 25; ++n) // a quarter of a second of bad input
            block(true);
        for (int n = 0; n < 50; ++n) // half a second of clean input
            block(false);
        int bad = 0;
        float peak = 0.0f;
        for (int n = 0; n < 10; ++n)
        {
            block(false);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < kFrames; ++i)
                {
                    const float y = buffer.getSample(ch, i);
                    bad += std::isfinite(y) ? 0 : 1;
                    // Takes finite samples only, so that one bad sample is counted above without
                    // spoiling the peak.
                    peak = std::isfinite(y) ? std::max(peak, std::abs(y)) : peak;
                }
        }
        EXPECT_EQ(bad, 0) << "samples not finite";
        // Silence is finite too, so the count alone would pass for a processor that had gone mute.
        EXPECT_GT(peak, 0.05f) << "the clean input is heard again";
        for (const int meter : {patch::post::kMeterLeft, patch::post::kMeterRight})
        {
            const auto* value =
                static_cast<norl::LevelMeterValue*>(fresh.getModuleValue(patch::kPost, meter));
            ASSERT_NE(value, nullptr);
            // The meters are checked apart from the output, since a level that is smoothed from
            // its own past could stay bad after the sound has recovered.
            EXPECT_TRUE(std::isfinite(value->level.load())) << "meter " << meter;
        }
    }
}

TEST_F(PluginCoreTest, VoicesSwitchedOffStopRenderingOnceTheirFadeEnds)
{
    juce::AudioBuffer<float> buffer(2, 480);
    juce::MidiBuffer midi;
    // Renders silence in blocks of 480 frames, 10 ms at 48 kHz, so the number of blocks reads as
    // tens of milliseconds. The voices count as active by their fade and not by what they sound
    // like.
    auto render = [&](int blocks)
    {
        for (int n = 0; n < blocks; ++n)
        {
            buffer.clear();
            core.processBlock(buffer, midi);
        }
    };
    // Counts the active ones among the engine's 20 voice chains, including those that are still
    // fading out.
    auto rendering = [&]
    {
        int chains = 0;
        for (int v = 0; v < 20; ++v)
            chains += core.getProcess().getEngine()->stream().getChain(v)->isActive() ? 1 : 0;
        return chains;
    };
    // 50 ms, longer than the fade of 35 ms, which leaves the four voices of the default program.
    render(5); // the voices of the program the instance started with have faded out
    EXPECT_EQ(rendering(), 4);
    parameter(2).setValue(1.0f); // 20 voices
    render(2);
    EXPECT_EQ(rendering(), 20);
    // 0.25 is the second of the five choices 4, 8, 12, 16 and 20, so twelve voices are to go; they
    // must keep rendering until their fade ends, or they would stop with a click.
    parameter(2).setValue(0.25f); // 8 voices
    render(3);                    // 30 ms: still fading out
    EXPECT_EQ(rendering(), 20);
    render(2); // past the 35 ms fade
    EXPECT_EQ(rendering(), 8);
}

TEST_F(PluginCoreTest, CommandsAndServices)
{
    // Moved away from its default so that the new program has something to put back.
    parameter(3).setValue(0.9f);
    EXPECT_TRUE(core.handleCommand(1003, 0)); // new program
    EXPECT_FLOAT_EQ(parameter(3).getValue(), 0.15f);
    EXPECT_FALSE(core.getModifiedFlag()->isSet());
    // A command that belongs to the editor is reported as not handled while no editor is open.
    EXPECT_FALSE(core.handleCommand(1014, 0)); // the editor's, and there is none

    EXPECT_EQ(core.getEngineVersion(), "1.10.3");
    EXPECT_NE(core.getModuleValue(-1, 50), nullptr); // the left meter
    // A number with no module behind it gives a null pointer, so callers have to check before they
    // read the value.
    EXPECT_EQ(core.getModuleValue(-1, 52), nullptr);
    EXPECT_EQ(core.getProcessBase(), &core.getProcess());
}

} // namespace
} // namespace velmora
