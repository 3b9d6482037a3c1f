// MIDI as the host hands it to the processor, and the controller bindings in the settings file
// it finds: bytes that are not MIDI change nothing, and a stored binding counts only when it
// names a controller.
#include "base/broadcasters/change_detector.h"
#include "core/plugin_core.h"
#include "core/process/plugin_process.h"
#include "core/settings/settings_file.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmora
{
namespace
{

using enum PluginProcess::Parameter;

using Bytes = std::vector<std::uint8_t>;

class ProcessorMidiTest : public testing::Test
{
protected:
    void open()
    {
        core = std::make_unique<PluginCore>();
        core->setPlayConfigDetails(2, 2, 48000.0, 256);
        core->prepareToPlay(48000.0, 256);
    }

    /// One block whose MIDI buffer holds `messages`, all at frame 0, as the host fills it.
    void block(const std::vector<Bytes>& messages)
    {
        juce::MidiBuffer midi;
        for (const Bytes& bytes : messages)
            midi.addEvent(bytes.data(), static_cast<int>(bytes.size()), 0);
        juce::AudioBuffer<float> buffer(2, 256);
        buffer.clear();
        core->processBlock(buffer, midi);
    }

    int boundTo(int index) const
    {
        return core->getMidiControllerMap()->getControllerForParameter(index).id;
    }

    static void pump(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }

    test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<PluginCore> core;
};

TEST_F(ProcessorMidiTest, AMessageWithADataByteOf128OrMoreIsIgnoredWhole)
{
    open();
    core->getMidiControllerMap()->assign({20, 1}, kMix);
    core->setParameterNotifyingHost(kMix, 0.5f);

    // A bound controller: neither a value byte out of range nor a controller number that is 20
    // with its top bit set moves it.
    block({{0xB0, 20, 200}, {0xB0, 148, 127}, {0xB3, 148, 0}});
    EXPECT_FLOAT_EQ(core->getValue(kMix), 0.5f);
    block({{0xB0, 20, 127}});
    EXPECT_FLOAT_EQ(core->getValue(kMix), 1.0f) << "the same controller, as MIDI, does";

    // MIDI learn takes no controller above 127.
    core->handleCommand(1006, 0);
    core->getMidiLearnState().learnParameter(kDetune);
    auto& learnTimer = dynamic_cast<ChangeDetector&>(core->getMidiLearnState());
    block({{0xB0, 200, 64}, {0xB0, 255, 0}, {0xB0, 128, 1}});
    learnTimer.dispatchIfChanged();
    EXPECT_EQ(boundTo(kDetune), MidiControlId::kNone);
    block({{0xB0, 21, 64}});
    learnTimer.dispatchIfChanged();
    EXPECT_EQ(boundTo(kDetune), 21);
    core->handleCommand(1007, 0);

    // A program change whose number has its top bit set loads nothing (133 would be 5).
    MidiProgramTable table;
    table.set(5, {"Warm Chorus", "[Fact]/7"});
    core->getPresetManagerModel()->setMidiProgramTable(table);
    core->notifyLoaderThread();
    const juce::String before = core->getProgramName(0);
    ASSERT_NE(before, "Warm Chorus");
    block({{0xC0, 133}});
    pump(300);
    EXPECT_EQ(core->getProgramName(0), before);
    block({{0xC0, 5}});
    const auto until = juce::Time::getMillisecondCounter() + 5000;
    while (core->getProgramName(0) != "Warm Chorus" && juce::Time::getMillisecondCounter() < until)
        pump(5);
    EXPECT_EQ(core->getProgramName(0), "Warm Chorus") << "program 5, as MIDI, loads";
}

TEST_F(ProcessorMidiTest, StoredBindingsCountOnlyWhenTheyNameAController)
{
    const juce::File file = defaultSettingsLocations().file;
    const struct
    {
        const char* key;
        const char* stored;
        int bound;
    } cases[] = {
        {"Highpass_CC", "127", 127},
        {"Lowpass_CC", "12.9", 12},
        {"Voices_CC", "200", MidiControlId::kNone},
        {"Detune_CC", "4294967294", MidiControlId::kNone}, // an int that wraps to -2
        {"Stereo_CC", "128", MidiControlId::kNone},
        {"Mix_CC", "18446744073709551623", MidiControlId::kNone}, // 7 past 2^64
        {"Volume_CC", "-2", MidiControlId::kNone},
    };
    {
        SettingsFile settings(file, -1);
        for (const auto& c : cases)
            settings.setValue(c.key, c.stored);
        ASSERT_TRUE(settings.save());
    }

    open();
    for (int index = kHighpass; index <= kVolume; ++index)
        EXPECT_EQ(boundTo(index), cases[index].bound) << cases[index].stored;
    for (int index = kHighpass; index <= kVolume; ++index)
        core->setParameterNotifyingHost(index, 0.5f);
    block({{0xB0, 127, 0}, {0xB0, 12, 127}, {0xB0, 7, 0}, {0xB0, 72, 0}, {0xB0, 0, 0}});
    EXPECT_FLOAT_EQ(core->getValue(kHighpass), 0.0f);
    EXPECT_FLOAT_EQ(core->getValue(kLowpass), 1.0f);
    for (const int index : {kVoices, kDetune, kStereo, kMix, kVolume})
        EXPECT_FLOAT_EQ(core->getValue(index), 0.5f) << cases[index].stored;

    // Ignored as a missing key is: the processor leaves the texts as it found them.
    core.reset();
    const SettingsFile reread(file, -1);
    for (const auto& c : cases)
        EXPECT_EQ(reread.getValue(c.key), c.stored);
}

} // namespace
} // namespace velmora
