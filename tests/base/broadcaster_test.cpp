/*
 * Checks the order, removal and lifetime rules of a broadcast. Each recorder appends its own
 * address and the source's id to one log held by the fixture, so a test compares the whole
 * sequence of calls at once. A recorder's optional callback then changes the listener list, or
 * destroys the broadcaster, from inside the running broadcast.
 */
#include "base/broadcasters/broadcaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace velmora
{

namespace
{
struct Recorder : Broadcaster::Listener
{
    std::vector<std::pair<const Recorder*, int>>* log = nullptr;
    std::function<void()> onCall;

    void broadcastReceived(Broadcaster& source) override
    {
        // Logged before the callback runs, since the callback may destroy `source`.
        log->emplace_back(this, source.getId());
        if (onCall)
            onCall();
    }
};

class BroadcasterTest : public ::testing::Test
{
protected:
    BroadcasterTest()
    {
        for (auto* recorder : {&a, &b, &c})
            recorder->log = &log;
    }

    std::vector<std::pair<const Recorder*, int>> log;
    Recorder a, b, c;
    Broadcaster broadcaster{7};
};

TEST_F(BroadcasterTest, TellsEveryListenerInOrderWithItself)
{
    broadcaster.addListener(&a);
    broadcaster.addListener(&b);
    broadcaster.broadcast();
    using Log = decltype(log);
    EXPECT_EQ(log, (Log{{&a, 7}, {&b, 7}}));
}

TEST_F(BroadcasterTest, RemovalTakesTheFirstOccurrenceAndIgnoresStrangers)
{
    broadcaster.addListener(&a);
    broadcaster.addListener(&b);
    broadcaster.addListener(&a);
    broadcaster.removeListener(&c);
    broadcaster.removeListener(&a);
    broadcaster.broadcast();
    using Log = decltype(log);
    // The list a, b, a loses its first a, so b comes before the a that is left; dropping the last
    // one would log a, b.
    EXPECT_EQ(log, (Log{{&b, 7}, {&a, 7}}));
}

TEST_F(BroadcasterTest, AListenerRemovingItselfAndALaterOneDuringABroadcast)
{
    a.onCall = [&]
    {
        broadcaster.removeListener(&a);
        broadcaster.removeListener(&c);
    };
    broadcaster.addListener(&a);
    broadcaster.addListener(&b);
    broadcaster.addListener(&c);
    broadcaster.broadcast();
    broadcaster.broadcast();
    using Log = decltype(log);
    // The first broadcast gives a, b, as c is gone before its turn; the second gives b alone.
    EXPECT_EQ(log, (Log{{&a, 7}, {&b, 7}, {&b, 7}}));
}
TEST_F(BroadcasterTest, AListenerThatDeletesTheBroadcasterEndsTheBroadcast)
{
    // b deletes the broadcaster it hears (an owner closing in its callback): c is not called
    // through a broadcaster that has gone.
    auto owned = std::make_unique<Broadcaster>(9);
    // The broadcaster dies inside its own `broadcast`, which must not touch its members after this
    // call.
    b.onCall = [&] { owned.reset(); };
    for (auto* recorder : {&a, &b, &c})
        owned->addListener(recorder);
    owned->broadcast();
    using Log = decltype(log);
    EXPECT_EQ(log, (Log{{&a, 9}, {&b, 9}}));
    EXPECT_EQ(owned, nullptr);
}
} // namespace

} // namespace velmora
