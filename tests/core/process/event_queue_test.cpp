// The event queue and its counters: order, overflow, the wrap of the counters, and many
// writers against the audio thread (run it under the thread sanitizer).
#include "core/process/event_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

namespace velmora
{
namespace
{

using Index = FifoIndexManager::Index;
// The highest value a counter can take; one more wraps to 0. Tests that start just below it cross
// the wrap after a few records.
constexpr Index kLast = std::numeric_limits<Index>::max();

/// Record `number` of writer `writer`.
norl::Event numbered(int writer, int number)
{
    // The writer travels in moduleId and the number in intValue, the two fields that
    // expectEveryWriterInOrder reads back.
    norl::Event e = norl::Event().initValue(0.0f).targetPreChain(writer);
    e.intValue = number;
    return e;
}

/// Checks that `events` holds the records of each writer exactly once and in order.
void expectEveryWriterInOrder(const std::vector<norl::Event>& events, int writers, int each)
{
    // Holds, for each writer, the number its next record must carry. A lost, doubled or swapped
    // record breaks the sequence at once: after 0 and 1, a 3 fails because 2 is expected.
    std::vector<int> next(static_cast<std::size_t>(writers), 0);
    for (const norl::Event& e : events)
    {
        // The range is asserted before moduleId is used as an index; a failed ASSERT leaves this
        // function, so a bad id never reaches the vector.
        ASSERT_GE(e.moduleId, 0);
        ASSERT_LT(e.moduleId, writers);
        int& expected = next[static_cast<std::size_t>(e.moduleId)];
        ASSERT_EQ(e.intValue, expected) << "writer " << e.moduleId;
        ++expected;
    }
    // Records missing from the end of a writer's sequence pass the loop above unnoticed; only the
    // final count shows them.
    for (int w = 0; w < writers; ++w)
        EXPECT_EQ(next[static_cast<std::size_t>(w)], each) << "writer " << w;
}

TEST(FifoIndexManagerTest, TheReaderStopsAtARecordReservedButNotCommitted)
{
    FifoIndexManager fifo;
    // 16 slots, with the counters starting at 10, so the first reservation gets 10.
    fifo.init(16, 10);
    const auto first = fifo.reserve(1);
    const auto second = fifo.reserve(1);
    ASSERT_EQ(first, Index{10});
    ASSERT_EQ(second, Index{11});

    // The later record is finished first. The ring then reads as empty, since 10 still blocks the
    // reader, but not as drained, since two reservations are outstanding.
    fifo.commit(11, 1);
    EXPECT_TRUE(fifo.isEmpty()) << "11 must not be seen before 10";
    EXPECT_FALSE(fifo.isDrained());
    // Closing the gap releases both records: 11 was committed earlier and needs no second commit.
    fifo.commit(10, 1);
    ASSERT_FALSE(fifo.isEmpty());
    EXPECT_EQ(fifo.getReadIndex(), 10u);
    fifo.advanceRead();
    ASSERT_FALSE(fifo.isEmpty());
    fifo.advanceRead();
    EXPECT_TRUE(fifo.isEmpty());
    EXPECT_TRUE(fifo.isDrained());
}

TEST(FifoIndexManagerTest, FullnessHoldsAcrossTheWrapOfTheCounters)
{
    FifoIndexManager fifo;
    // Two counters are left before the wrap, so four reservations take kLast - 1, kLast, 0 and 1.
    fifo.init(4, kLast - 1);
    std::vector<Index> taken;
    taken.reserve(4);
    for (int i = 0; i < 4; ++i)
        taken.push_back(fifo.reserve(1).value());
    EXPECT_EQ(taken, (std::vector<Index>{kLast - 1, kLast, 0, 1}));
    // The next counter would be 2, which is four past the read counter kLast - 1 in wrapping
    // arithmetic. Comparing the plain numbers would not show the ring as full.
    EXPECT_FALSE(fifo.reserve(1));
    // kLast modulo 4 is 3 and 0 modulo 4 is 0, so records on either side of the wrap still lie in
    // successive slots.
    EXPECT_EQ(fifo.slotOf(kLast), 3u);
    EXPECT_EQ(fifo.slotOf(0), 0u);

    // One commit covers the four records across the wrap. Reading one of them frees a single slot,
    // which counter 2 takes, and the ring is full again.
    fifo.commit(kLast - 1, 4);
    fifo.advanceRead();
    EXPECT_EQ(fifo.reserve(1), Index{2});
    EXPECT_FALSE(fifo.reserve(1));
    EXPECT_FALSE(fifo.reserve(5)) << "never more than the capacity";
}

TEST(EventQueueTest, ARingFullOfRecordsThenTheOverflowComeOutInPushOrder)
{
    EventQueue queue;
    for (int i = 0; i < EventQueue::kDefaultCapacity; ++i)
        queue.push(numbered(0, i));
    EXPECT_FALSE(queue.isOverflowPending());
    queue.push(numbered(0, EventQueue::kDefaultCapacity));
    EXPECT_TRUE(queue.isOverflowPending());

    std::vector<norl::Event> out;
    queue.drainInto(out);
    expectEveryWriterInOrder(out, 1, EventQueue::kDefaultCapacity + 1);
    EXPECT_FALSE(queue.isOverflowPending());

    // A drain with nothing pending adds nothing; the queue is as new.
    queue.drainInto(out);
    // drainInto appends, so the records of the first drain are still here and the size must not
    // have changed.
    EXPECT_EQ(out.size(), static_cast<std::size_t>(EventQueue::kDefaultCapacity + 1));
    // The next check counts from 0 again, so the old records have to go first.
    out.clear();
    queue.push(numbered(0, 0));
    queue.drainInto(out);
    expectEveryWriterInOrder(out, 1, 1);
}

TEST(EventQueueTest, RecordsKeepTheirOrderAcrossTheWrapOfTheCounters)
{
    // A small ring whose counters pass 2^32, filled past its end between some drains.
    EventQueue queue(8, kLast - 20);
    std::vector<norl::Event> out;
    int pushed = 0;
    // Bursts of up to 8 fit the ring, while 12, 20, 9 and 30 go past it. The queue is drained
    // after each burst, so every burst starts with an empty ring.
    for (const int burst : {3, 8, 12, 1, 20, 5, 9, 30, 2, 7})
    {
        for (int i = 0; i < burst; ++i)
            queue.push(numbered(0, pushed++));
        queue.drainInto(out);
    }
    // The drains appended to one vector, so numbers 0 to 96 must follow each other across the
    // bursts as well as within them.
    expectEveryWriterInOrder(out, 1, pushed);
}

TEST(EventQueueTest, ManyWritersAndTheReaderKeepEveryWritersOrder)
{
    constexpr int kWriters = 4;
    constexpr int kEach = 6000;
    EventQueue queue;
    std::atomic<int> pushed{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> writers;
    writers.reserve(kWriters);
    // Each thread takes its own copy of w, which changes as the loop goes on; the rest is captured
    // by reference and outlives the threads, which are joined below.
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back(
            [&, w]
            {
                for (int i = 0; i < kEach; ++i)
                {
                    queue.push(numbered(w, i));
                    pushed.fetch_add(1, std::memory_order_relaxed);
                }
                // Pairs with the acquire loads below: once the reader sees the full count, every
                // push has happened before its last drain.
                finished.fetch_add(1, std::memory_order_release);
            });

    std::vector<norl::Event> out;
    out.reserve(kWriters * kEach);
    // Not before twice the ring is pending, so the overflow list is in use while it drains.
    while (pushed.load(std::memory_order_relaxed) < 2 * EventQueue::kDefaultCapacity &&
           finished.load(std::memory_order_acquire) < kWriters)
        std::this_thread::yield();
    // Looked at before the first drain, which could already empty the overflow list.
    bool sawOverflow = queue.isOverflowPending();
    while (finished.load(std::memory_order_acquire) < kWriters)
    {
        queue.drainInto(out);
        sawOverflow |= queue.isOverflowPending();
    }
    for (std::thread& t : writers)
        t.join();
    // Writers may push between the last drain in the loop and their finish, so one more drain
    // after the joins collects the rest.
    queue.drainInto(out);

    EXPECT_TRUE(sawOverflow);
    EXPECT_FALSE(queue.isOverflowPending());
    expectEveryWriterInOrder(out, kWriters, kEach);
}

} // namespace
} // namespace velmora
