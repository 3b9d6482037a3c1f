// The processor among the threads of a host: one renders while others automate and move the
// state in and out, instances go while a program load is on its way, and two instances share
// one settings file. A fixed amount of work each; a sanitizer build sees the races.
#include "core/plugin_core.h"
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace velmora
{
namespace
{

constexpr int kMix = 5;
constexpr int kLearnedController = 20;
constexpr int kFrames = 256;

/// Runs the message loop until `done` holds; the threads under test need it for their loads.
template <typename Done> void serveMessagesUntil(Done&& done)
{
    while (!done())
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
}

class PluginCoreThreadsTest : public testing::Test
{
protected:
    static std::unique_ptr<PluginCore> makePlainCore()
    {
        auto core = std::make_unique<PluginCore>();
        core->setPlayConfigDetails(2, 2, 48000.0, kFrames);
        core->prepareToPlay(48000.0, kFrames);
        return core;
    }

    /// An instance with a controller bound to "Mix" and MIDI program changes 5 and 6 assigned.
    static std::unique_ptr<PluginCore> makeCore()
    {
        auto core = makePlainCore();
        core->getMidiControllerMap()->assign({kLearnedController, 1}, kMix);
        // Two presets of the user's library (the first instance writes them).
        const juce::String program = core->getPresetManagerModel()->getProgramXmlText(false);
        for (const char* name : {"Warm", "Tight"})
            if (!juce::File(core->getFileSystem()->getLibraryFolder("Presets"))
                     .getChildFile(juce::String(name) + ".xml")
                     .existsAsFile())
                core->savePreset("[User]/" + juce::String(name) + ".xml", program, name, "", "",
                                 "");
        MidiProgramTable table;
        table.set(5, {"Warm", "[User]/Warm.xml"});
        table.set(6, {"Tight", "[User]/Tight.xml"});
        core->getPresetManagerModel()->setMidiProgramTable(table);
        core->notifyLoaderThread();
        return core;
    }

    /// One block as the host renders it, under the callback lock; counts the samples that are
    /// not finite.
    static int renderBlock(PluginCore& core, juce::AudioBuffer<float>& buffer,
                           juce::MidiBuffer& midi, int& phase)
    {
        for (int i = 0; i < kFrames; ++i, ++phase)
            for (int c = 0; c < 2; ++c)
                buffer.setSample(c, i, 0.3f * std::sin(0.0421f * static_cast<float>(phase)));
        {
            const juce::ScopedLock lock(core.getCallbackLock());
            core.processBlock(buffer, midi);
        }
        int bad = 0;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kFrames; ++i)
                bad += std::isfinite(buffer.getSample(c, i)) ? 0 : 1;
        return bad;
    }

    test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
};

TEST_F(PluginCoreThreadsTest, OneThreadRendersWhileOthersAutomateAndSaveAndRestoreTheState)
{
    auto core = makeCore();
    juce::MemoryBlock initial;
    core->getStateInformation(initial);
    std::atomic<int> working{3};
    std::atomic<int> nonFinite{0};

    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, kFrames);
            juce::MidiBuffer midi;
            int phase = 0;
            for (int n = 0; n < 1500; ++n)
            {
                midi.clear();
                for (int i = 0; i < kFrames; i += 16)
                    midi.addEvent(
                        juce::MidiMessage::controllerEvent(1, kLearnedController, (n + i) % 128),
                        i);
                if (n % 100 == 50)
                    midi.addEvent(juce::MidiMessage::programChange(1, 5 + n / 100 % 2), 0);
                nonFinite += renderBlock(*core, buffer, midi, phase);
            }
            --working;
        });
    std::thread automation(
        [&]
        {
            const auto& parameters = core->getParameters();
            for (int n = 0; n < 3000; ++n)
            {
                auto* parameter = parameters[n % parameters.size()];
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost(static_cast<float>(n % 101) / 100.0f);
                parameter->endChangeGesture();
            }
            --working;
        });
    std::thread state(
        [&]
        {
            for (int n = 0; n < 200; ++n)
            {
                juce::MemoryBlock saved;
                core->getStateInformation(saved);
                const auto& restore = n % 3 == 0 ? initial : saved;
                core->setStateInformation(restore.getData(), static_cast<int>(restore.getSize()));
            }
            --working;
        });
    serveMessagesUntil([&] { return working.load() == 0; });
    audio.join();
    automation.join();
    state.join();

    EXPECT_EQ(nonFinite.load(), 0);
    // Whatever the threads left, the state carries it whole into another instance.
    juce::MemoryBlock last;
    core->getStateInformation(last);
    auto second = makeCore();
    second->setStateInformation(last.getData(), static_cast<int>(last.getSize()));
    for (int i = 0; i < 7; ++i)
    {
        const float value = core->getValue(i);
        EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << i << ": " << value;
        EXPECT_FLOAT_EQ(second->getValue(i), value) << i;
    }
}

// The host deletes an instance right after a program change, with the load queued, running or
// done, from the message thread or from a thread of its own.
TEST_F(PluginCoreThreadsTest, InstancesDeletedWhileAProgramLoadIsInFlightLeaveNothingBehind)
{
    for (int round = 0; round < 30; ++round)
    {
        SCOPED_TRACE(round);
        auto core = makeCore();
        std::atomic<bool> rendered{false};
        std::thread audio(
            [&]
            {
                juce::AudioBuffer<float> buffer(2, kFrames);
                juce::MidiBuffer midi;
                int phase = 0;
                midi.addEvent(juce::MidiMessage::programChange(1, 5 + round % 2), 0);
                for (int n = 0; n < 3; ++n)
                {
                    renderBlock(*core, buffer, midi, phase);
                    midi.clear();
                }
                rendered = true;
            });
        serveMessagesUntil([&] { return rendered.load(); });
        audio.join();
        // Up to a few turns of the loop: the loader may not have posted yet, or may wait for
        // the load it posted.
        for (int turn = 0; turn < round % 5; ++turn)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        if (round % 2 == 0)
        {
            core.reset();
            continue;
        }
        std::atomic<bool> deleted{false};
        std::thread host(
            [&]
            {
                core.reset();
                deleted = true;
            });
        serveMessagesUntil([&] { return deleted.load(); });
        host.join();
    }
    // What the deleted instances posted finds them gone (a sanitizer build sees any use).
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
}

// Asking for the preset that plays, as an audition or a choice, over and over while the host
// renders: the host never finds the processor suspended (it would skip the block).
TEST_F(PluginCoreThreadsTest, ThePresetThatPlaysAskedForAgainSuspendsNothing)
{
    auto core = makeCore();
    ASSERT_TRUE(core->loadPreset("[User]/Warm.xml", true));
    std::atomic<bool> asking{true};
    std::atomic<int> rendered{0};
    std::atomic<int> skipped{0};
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, kFrames);
            juce::MidiBuffer midi;
            while (asking.load() || rendered.load() < 100)
            {
                const juce::ScopedLock lock(core->getCallbackLock());
                if (core->isSuspended())
                {
                    ++skipped;
                    continue;
                }
                buffer.clear();
                core->processBlock(buffer, midi);
                ++rendered;
            }
        });
    for (int n = 0; n < 3000; ++n)
        EXPECT_TRUE(core->loadPreset("[User]/Warm.xml", n % 2 == 0));
    asking = false;
    audio.join();
    EXPECT_EQ(skipped.load(), 0);
    EXPECT_GE(rendered.load(), 100);
}

TEST_F(PluginCoreThreadsTest, TwoInstancesSharingTheSettingsFileKeepEachOthersChanges)
{
    auto learner = makePlainCore();
    auto viewer = makePlainCore();
    const juce::File file =
        dynamic_cast<SettingsFile*>(learner->getSettings())->getFile(); // one file for both
    ASSERT_EQ(file, dynamic_cast<SettingsFile*>(viewer->getSettings())->getFile());
    constexpr int kRounds = 40;

    // The second instance's zoom and favourites change on a thread of their own meanwhile.
    std::thread other(
        [&]
        {
            auto* settings = viewer->getSettings();
            for (int n = 0; n < kRounds; ++n)
            {
                settings->setValue("UiScale", 1.0 + 0.05 * n);
                LockedStringList favourites = settings::getFavourites(settings);
                favourites.add("[Fact]/" + juce::String(n + 1));
                settings::setFavourites(settings, favourites);
                EXPECT_TRUE(dynamic_cast<SettingsFile*>(settings)->save()) << n;
            }
        });
    auto* settings = learner->getSettings();
    const juce::StringArray names = [&]
    {
        juce::StringArray all;
        for (int i = 0; i < learner->getNumParameters(); ++i)
            all.add(learner->getName(i));
        return all;
    }();
    for (int n = 0; n < kRounds; ++n)
    {
        learner->getMidiControllerMap()->assign({30 + n, 1}, kMix);
        learner->getMidiControllerMap()->saveToSettings(names, settings);
        EXPECT_TRUE(dynamic_cast<SettingsFile*>(settings)->save()) << n;
    }
    other.join();
    learner.reset();
    viewer.reset();

    const SettingsFile onDisk(file, -1);
    EXPECT_TRUE(onDisk.isValidFile());
    EXPECT_EQ(settings::getControllerBinding(&onDisk, "Mix"), 30 + kRounds - 1);
    EXPECT_DOUBLE_EQ(onDisk.getDoubleValue("UiScale"), 1.0 + 0.05 * (kRounds - 1));
    EXPECT_EQ(settings::getFavourites(&onDisk).size(), kRounds);
    // A new instance takes the binding up.
    const auto next = makePlainCore();
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 30 + kRounds - 1, 0), 0);
    juce::AudioBuffer<float> buffer(2, kFrames);
    int phase = 0;
    renderBlock(*next, buffer, midi, phase);
    EXPECT_FLOAT_EQ(next->getValue(kMix), 0.0f);
}

} // namespace
} // namespace velmora
