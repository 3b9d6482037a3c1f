/*
 * Checks what the queue delivers: a repeated change merged into the earlier one, nothing from an
 * empty queue, records kept beyond the reserve, and records posted while another thread consumes.
 * The consumer's routine is to pop until nothing is left and then call mergePending.
 */
#include "ui/dialogs/controller_change_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace velmora
{
namespace
{

using Record = ControllerChangeRecord;

// Popping comes first, so records posted before the call are expected without an earlier merge.
std::vector<Record> drain(ControllerChangeQueue& queue)
{
    std::vector<Record> records;
    Record record;
    while (queue.pop(record))
        records.push_back(record);
    queue.mergePending();
    return records;
}

TEST(ControllerChangeQueue, CollapsesSameKindAndIdInPlaceKeepingTheLastFields)
{
    ControllerChangeQueue queue;
    queue.post({7, Record::repaint, 0, false});
    queue.post({8, Record::repaint, 0, false});
    queue.post({7, Record::setVisible, 0, true});
    // Same kind and id as the first: replaces it where it stands, all fields.
    queue.post({7, Record::repaint, 1, true});

    const std::vector<Record> expected{{7, Record::repaint, 1, true},
                                       {8, Record::repaint, 0, false},
                                       {7, Record::setVisible, 0, true}};
    EXPECT_EQ(drain(queue), expected);
    EXPECT_TRUE(drain(queue).empty());
}

TEST(ControllerChangeQueue, PopOnAnEmptyQueueLeavesTheOutputAlone)
{
    ControllerChangeQueue queue;
    Record out{42, Record::clearClip, 1, true};
    EXPECT_FALSE(queue.pop(out));
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(out, (Record{42, Record::clearClip, 1, true}));
    queue.mergePending();
    EXPECT_EQ(queue.size(), 0u);
}

TEST(ControllerChangeQueue, KeepsEveryDistinctRecordBeyondItsReserve)
{
    ControllerChangeQueue queue;
    const int count = static_cast<int>(ControllerChangeQueue::kReserved) + 100;
    for (int id = 0; id < count; ++id)
        queue.post({id, Record::repaint, 0, false});
    const auto records = drain(queue);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(count));
    // The index equals the id, so this checks the order as well as the number of records.
    for (int id = 0; id < count; ++id)
        EXPECT_EQ(records[static_cast<std::size_t>(id)].id, id);
}

// Producers on two threads while the consumer drains, as the editor's tick does: every
// record arrives exactly once, and the thread sanitizer sees the locking.
TEST(ControllerChangeQueue, RecordsPostedFromOtherThreadsArriveOnce)
{
    ControllerChangeQueue queue;
    constexpr int perThread = 2000;
    std::atomic<int> finished{0};
    auto producer = [&queue, &finished](int firstId)
    {
        for (int i = 0; i < perThread; ++i)
            queue.post({firstId + i, Record::repaint, 1, false});
        ++finished;
    };
    // The ids run from 0 to 1999 here and from 2000 to 3999 below. No two posts share kind and id,
    // so none may collapse.
    std::thread a(producer, 0);
    std::thread b(producer, perThread);

    // A multiset keeps duplicates, so a record delivered twice would show as a count of 2.
    std::multiset<int> seen;
    Record record;
    while (finished.load() < 2 || queue.size() > 0)
    {
        while (queue.pop(record))
            seen.insert(record.id);
        queue.mergePending();
    }
    a.join();
    b.join();
    // After the joins nobody can post any more, so this last pass finds whatever is left.
    while (queue.pop(record))
        seen.insert(record.id);

    ASSERT_EQ(seen.size(), static_cast<std::size_t>(2 * perThread));
    for (int id = 0; id < 2 * perThread; ++id)
        EXPECT_EQ(seen.count(id), 1u) << id;
}

} // namespace
} // namespace velmora
