/*
 * Checks that a modified flag raises its state broadcaster only when its value changes, not each
 * time it is set or cleared. The fixture counts the broadcasts that reach a listener; delivery
 * waits for a dispatch, so each step of the test dispatches and compares the count before and
 * after.
 */
#include "core/presets/modified_flag.h"

#include "base/broadcasters/async_broadcaster.h"

#include <gtest/gtest.h>

namespace velmora
{

namespace
{
class Count final : public AsyncBroadcaster::Listener
{
public:
    int calls = 0;
    void asyncBroadcastReceived(AsyncBroadcaster&) override { ++calls; }
};

class ModifiedFlagTest : public ::testing::Test
{
public:
    ModifiedFlagTest() { state.addListener(&count); }
    ~ModifiedFlagTest() override { state.removeListener(&count); }

protected:
    /// The state broadcaster's notifications since the last call, delivered as the editor's
    /// tick does.
    int notifications()
    {
        const int before = count.calls;
        state.dispatchIfChanged();
        return count.calls - before;
    }

    // The broadcaster comes before the flag, which is built on it, and so also outlives it.
    AsyncBroadcaster state{30};
    Count count;
    ModifiedFlag flag{state};
};

TEST_F(ModifiedFlagTest, OnlyTransitionsRaiseTheStateBroadcaster)
{
    EXPECT_FALSE(flag.isSet());
    flag.clear();
    EXPECT_EQ(notifications(), 0);

    flag.set();
    EXPECT_TRUE(flag.isSet());
    EXPECT_EQ(notifications(), 1);
    flag.set();
    EXPECT_EQ(notifications(), 0);

    flag.clear();
    EXPECT_FALSE(flag.isSet());
    EXPECT_EQ(notifications(), 1);
    flag.clear();
    EXPECT_EQ(notifications(), 0);
}
} // namespace

} // namespace velmora
