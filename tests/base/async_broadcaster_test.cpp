#include "base/broadcasters/async_broadcaster.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace velmora
{

// These tests run a real message loop: JUCE's timers deliver the changes on this thread.
namespace
{
constexpr int intervalMs = 5;

struct Counter : AsyncBroadcaster::Listener
{
    std::atomic<int> calls{0};
    AsyncBroadcaster* lastSource = nullptr;
    std::function<void()> onCall;

    void asyncBroadcastReceived(AsyncBroadcaster& source) override
    {
        lastSource = &source;
        ++calls;
        if (onCall)
            onCall();
    }
};

class AsyncBroadcasterTest : public ::testing::Test
{
protected:
    /// Runs the message loop until `done` answers true; false after a generous limit, which
    /// only a lost notification reaches.
    static bool pumpUntil(const std::function<bool()>& done)
    {
        const auto limit = juce::Time::getMillisecondCounter() + 10000;
        while (!done())
        {
            if (juce::Time::getMillisecondCounter() > limit)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        }
        return true;
    }

    /// Lets the timer tick many times.
    static void pumpTicks(int ticks)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(ticks * intervalMs);
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    AsyncBroadcaster broadcaster{intervalMs};
    Counter counter;
};

TEST_F(AsyncBroadcasterTest, TenRaisesBetweenTicksGiveOneNotification)
{
    broadcaster.addListener(&counter);
    for (int i = 0; i < 10; ++i)
        broadcaster.raise();
    broadcaster.start();

    ASSERT_TRUE(pumpUntil([&] { return counter.calls > 0; }));
    pumpTicks(20);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(counter.lastSource, &broadcaster);
}

TEST_F(AsyncBroadcasterTest, ARaiseDuringANotificationGivesOneMoreLater)
{
    counter.onCall = [&]
    {
        if (counter.calls == 1)
            broadcaster.raise();
    };
    broadcaster.addListener(&counter);
    broadcaster.start();
    broadcaster.raise();

    ASSERT_TRUE(pumpUntil([&] { return counter.calls >= 2; }));
    pumpTicks(20);
    EXPECT_EQ(counter.calls, 2);
}

TEST_F(AsyncBroadcasterTest, WithoutItsTimerAChangeWaitsForADirectDispatch)
{
    broadcaster.addListener(&counter);
    broadcaster.raise();
    pumpTicks(20);
    EXPECT_EQ(counter.calls, 0);

    broadcaster.dispatchIfChanged();
    broadcaster.dispatchIfChanged();
    EXPECT_EQ(counter.calls, 1);

    // Stopped after running: the same.
    broadcaster.start();
    broadcaster.stop();
    EXPECT_FALSE(broadcaster.isRunning());
    broadcaster.raise();
    pumpTicks(20);
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(AsyncBroadcasterTest, ListenersRemovedDuringANotificationAreNotCalled)
{
    Counter second;
    Counter third;
    // The first listener removes itself and the third; the second is still called.
    counter.onCall = [&]
    {
        broadcaster.removeListener(&counter);
        broadcaster.removeListener(&third);
    };
    broadcaster.addListener(&counter);
    broadcaster.addListener(&second);
    broadcaster.addListener(&third);
    Counter stranger;
    broadcaster.removeListener(&stranger); // never added: ignored
    broadcaster.start();
    broadcaster.raise();

    ASSERT_TRUE(pumpUntil([&] { return second.calls > 0; }));
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(third.calls, 0);

    broadcaster.raise();
    ASSERT_TRUE(pumpUntil([&] { return second.calls > 1; }));
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(AsyncBroadcasterTest, EveryRaiseFromAnotherThreadIsDeliveredOnce)
{
    // The other thread raises again only after its previous raise was delivered, so each raise
    // must give exactly one notification.
    constexpr int rounds = 200;
    broadcaster.addListener(&counter);
    broadcaster.start();
    std::atomic<bool> gaveUp{false};
    std::thread raiser(
        [&]
        {
            for (int round = 0; round < rounds && !gaveUp; ++round)
            {
                broadcaster.raise();
                while (counter.calls <= round && !gaveUp)
                    std::this_thread::yield();
            }
        });
    const bool delivered = pumpUntil([&] { return counter.calls >= rounds; });
    gaveUp = !delivered;
    raiser.join();
    ASSERT_TRUE(delivered);
    pumpTicks(20);
    EXPECT_EQ(counter.calls, rounds);
}

TEST_F(AsyncBroadcasterTest, DestroyedOnAHostThreadDuringANotification)
{
    // The host builds and destroys processors on its own thread while the message thread runs
    // the timers. Here the message thread is inside a notification when the host destroys the
    // broadcaster: the destructor must wait for the notification to end.
    struct Relay : AsyncBroadcaster::Listener
    {
        std::atomic<int> calls{0};
        std::atomic<bool> destroying{false};
        std::atomic<bool> destroyed{false};
        std::atomic<bool> destroyedDuringCall{false};

        void asyncBroadcastReceived(AsyncBroadcaster&) override
        {
            ++calls;
            const auto limit = juce::Time::getMillisecondCounter() + 2000;
            while (!destroying && juce::Time::getMillisecondCounter() < limit)
                std::this_thread::yield();
            // Time enough for a destructor that does not wait to finish.
            const auto until = juce::Time::getMillisecondCounter() + 20;
            while (juce::Time::getMillisecondCounter() < until)
                std::this_thread::yield();
            if (destroyed)
                destroyedDuringCall = true;
        }
    };
    Relay relay;
    std::atomic<bool> gaveUp{false};
    std::atomic<bool> finished{false};
    std::thread host(
        [&]
        {
            for (int round = 0; round < 3 && !gaveUp; ++round)
            {
                relay.calls = 0;
                relay.destroying = false;
                relay.destroyed = false;
                auto local = std::make_unique<AsyncBroadcaster>(1);
                local->addListener(&relay);
                local->start();
                local->raise();
                while (relay.calls == 0 && !gaveUp)
                    std::this_thread::yield();
                relay.destroying = true;
                local.reset();
                relay.destroyed = true;
            }
            finished = true;
        });
    const bool done = pumpUntil([&] { return finished.load(); });
    gaveUp = !done;
    host.join();
    EXPECT_TRUE(done);
    EXPECT_FALSE(relay.destroyedDuringCall);
}
} // namespace

} // namespace velmora
