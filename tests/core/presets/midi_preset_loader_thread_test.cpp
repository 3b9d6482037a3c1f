// The "preset_loader" thread: MIDI program numbers from the audio thread become loads on the
// message thread, the last request winning; nothing loads before the start or after the stop.
#include "core/presets/midi_preset_loader_thread.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

namespace velmora
{
namespace
{

class MidiPresetLoaderThreadTest : public ::testing::Test
{
protected:
    /// Runs the message loop until `done` holds; false when it never did within five seconds.
    static bool serveUntil(const std::function<bool()>& done)
    {
        const auto until = juce::Time::getMillisecondCounter() + 5000;
        while (!done() && juce::Time::getMillisecondCounter() < until)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
        return done();
    }

    /// Serves the message loop until no load runs and none is to come.
    void settle()
    {
        EXPECT_TRUE(serveUntil([this] { return !loader.isBusy(); }));
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    std::vector<int> loaded;
    bool onMessageThread = true;
    std::function<void(int)> duringLoad;
    MIDIPresetLoaderThread loader{
        [this](int program)
        {
            onMessageThread =
                onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
            loaded.push_back(program);
            if (duringLoad)
                std::exchange(duringLoad, nullptr)(program);
        }};
};

TEST_F(MidiPresetLoaderThreadTest, RequestsLoadOnTheMessageThreadOnlyWhileItRuns)
{
    loader.requestProgram(2); // not started: ignored
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(loader.isBusy());

    loader.start();
    ASSERT_TRUE(loader.isRunning());
    loader.requestProgram(5);
    ASSERT_TRUE(serveUntil([this] { return loaded.size() == 1; }));
    loader.requestProgram(0);
    ASSERT_TRUE(serveUntil([this] { return loaded.size() == 2; }));
    settle();
    EXPECT_EQ(loaded, (std::vector<int>{5, 0}));
    EXPECT_TRUE(onMessageThread);

    loader.stop();
    EXPECT_FALSE(loader.isRunning());
    loader.requestProgram(7);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
    EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(MidiPresetLoaderThreadTest, RequestsDuringALoadReplaceEachOtherAndTheLastLoadsNext)
{
    loader.start();
    duringLoad = [this](int)
    {
        loader.requestProgram(3);
        loader.requestProgram(7);
    };
    loader.requestProgram(1);
    ASSERT_TRUE(serveUntil([this] { return loaded.size() == 2; }));
    settle();
    EXPECT_EQ(loaded, (std::vector<int>{1, 7}));
}

// A load asked for and not yet run when the loader stops never runs: the processor that it
// would load into may be gone.
TEST_F(MidiPresetLoaderThreadTest, NothingLoadsOnceItHasStopped)
{
    loader.start();
    loader.requestProgram(4);
    // The thread posts the load to the message thread, which does not serve it yet.
    juce::Thread::sleep(50);
    loader.stop();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_TRUE(loaded.empty());

    loader.start(); // and starts again
    loader.requestProgram(6);
    ASSERT_TRUE(serveUntil([this] { return loaded.size() == 1; }));
    EXPECT_EQ(loaded.front(), 6);
}

} // namespace
} // namespace velmora
