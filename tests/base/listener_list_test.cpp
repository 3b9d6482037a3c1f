#include "base/listener_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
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

void walk(const List& list)
{
    list.forEach(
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
