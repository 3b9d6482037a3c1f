#include "base/listener_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora
{

namespace
{
// A listener whose reaction to a notification the test chooses.
struct Probe
{
    std::string name;
    std::vector<std::string>* calls = nullptr;
    std::function<void()> onCall;
};

using List = ListenerList<Probe*>;

bool walk(const List& list)
{
    return list.forEach(
        [](Probe* probe)
        {
            probe->calls->push_back(probe->name);
            if (probe->onCall)
                probe->onCall();
        });
}

class ListenerListTest : public ::testing::Test
{
protected:
    std::vector<std::string> calls;
    Probe a{"a", &calls, {}};
    Probe b{"b", &calls, {}};
    Probe c{"c", &calls, {}};
    List list;
};

TEST_F(ListenerListTest, CallsInOrderAddedAndADuplicateTwice)
{
    list.add(&a);
    list.add(&b);
    list.add(&a);
    walk(list);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(ListenerListTest, RemoveFirstTakesOneOccurrenceRemoveAllTakesEvery)
{
    list.add(&a);
    list.add(&b);
    list.add(&a);
    list.removeFirst(&c); // never added: nothing changes
    EXPECT_EQ(list.size(), 3u);

    list.removeFirst(&a);
    walk(list);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));

    list.add(&a);
    list.removeAll(&a);
    calls.clear();
    walk(list);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(ListenerListTest, EntriesRemovedDuringAWalkAreSkippedAndTheRestStillCalled)
{
    // a removes itself and c, which comes later; b is still called.
    a.onCall = [&]
    {
        list.removeFirst(&a);
        list.removeFirst(&c);
    };
    list.add(&a);
    list.add(&b);
    list.add(&c);
    walk(list);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    calls.clear();
    walk(list);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(ListenerListTest, EntriesAddedDuringAWalkWaitForTheNextOne)
{
    a.onCall = [&]
    {
        a.onCall = nullptr;
        list.add(&c);
    };
    list.add(&a);
    list.add(&b);
    walk(list);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    calls.clear();
    walk(list);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ListenerListTest, AWalkStartedInsideAWalkSeesTheListAsItIsThen)
{
    // a removes b and starts a second walk; neither walk calls b.
    a.onCall = [&]
    {
        a.onCall = nullptr;
        list.removeFirst(&b);
        walk(list);
    };
    list.add(&a);
    list.add(&b);
    list.add(&c);
    walk(list);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "c", "c"}));
}

TEST_F(ListenerListTest, AListenerThatDestroysTheListEndsTheWalk)
{
    // b destroys the list in its call, from a walk inside a walk: both walks stop there and
    // say so, and c, whose list has gone, is called by neither.
    auto owned = std::make_unique<List>();
    List* live = owned.get();
    bool nested = false;
    bool innerSurvived = true;
    a.onCall = [&]
    {
        if (std::exchange(nested, true))
            return;
        innerSurvived = walk(*live);
    };
    b.onCall = [&] { owned.reset(); };
    live->add(&a);
    live->add(&b);
    live->add(&c);
    EXPECT_FALSE(walk(*live));
    EXPECT_FALSE(innerSurvived);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));

    // A list that outlives its walk says so, and so does a copy, which lives on its own.
    List kept;
    kept.add(&c);
    auto copy = std::make_unique<List>(kept);
    c.onCall = [&] { copy.reset(); };
    calls.clear();
    EXPECT_TRUE(walk(kept));
    EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
}

TEST(ListenerListValues, RemoveAllIfErasesEveryMatchingEntry)
{
    struct Entry
    {
        int index;
        int listener;
        bool operator==(const Entry&) const = default;
    };
    ListenerList<Entry> list;
    list.add({0, 1});
    list.add({1, 2});
    list.add({2, 1});
    list.removeAllIf([](const Entry& e) { return e.listener == 1; });

    std::vector<int> indices;
    list.forEach([&](const Entry& e) { indices.push_back(e.index); });
    EXPECT_EQ(indices, (std::vector<int>{1}));
    EXPECT_FALSE(list.contains({0, 1}));
}
} // namespace

} // namespace velmora
