// MIDI as the host hands it to the processor: bytes that are not MIDI change nothing.
#include "base/broadcasters/change_detector.h"
#include "core/plugin_core.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmora
{
namespace
{

enum Index
{
    kHighpass,
    kLowpass,
    kVoices,
    kDetune,
    kStereo,
    kMix,
    kVolume
};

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

} // namespace
} // namespace velmora
