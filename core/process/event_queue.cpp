#include "core/process/event_queue.h"

#include "core/process/block_events.h"

#include <thread>

namespace velmora
{

EventQueue::EventQueue(int capacity, FifoIndexManager::Index firstIndex)
{
    indices_.init(capacity, firstIndex);
    ring_.resize(indices_.capacity());
    overflow_.reserve(64);
}

void EventQueue::push(const norl::Event& event) noexcept
{
    // While older records wait in the overflow list, newer ones must not pass them in the ring.
    if (!overflowPending_.load(std::memory_order_acquire))
        if (const auto index = indices_.reserve(1))
        {
            ring_[indices_.slotOf(*index)] = event;
            indices_.commit(*index, 1);
            return;
        }
    pushToOverflow(event);
}

void EventQueue::pushToOverflow(const norl::Event& event) noexcept
{
    lockOverflow();
    try
    {
        overflow_.push_back(event);
        overflowPending_.store(true, std::memory_order_release);
    }
    catch (...)
    {
        // Out of memory: the record is lost rather than the caller's thread.
    }
    unlockOverflow();
}

namespace
{

void append(std::vector<norl::Event>& out, const norl::Event* first, const norl::Event* last)
{
    out.insert(out.end(), first, last);
}

void append(BlockEvents& out, const norl::Event* first, const norl::Event* last) noexcept
{
    for (; first != last; ++first)
        out.push_back(*first);
}

} // namespace

template <typename Out> void EventQueue::drain(Out& out) noexcept
{
    // The lock comes first: every ring record that a writer committed before it appended to
    // the overflow list is then visible to the loop below.
    const bool takeOverflow = overflowPending_.load(std::memory_order_acquire) && tryLockOverflow();

    try
    {
        while (!indices_.isEmpty())
        {
            norl::Event& slot = ring_[indices_.slotOf(indices_.getReadIndex())];
            append(out, &slot, &slot + 1);
            slot = norl::Event{};
            indices_.advanceRead();
        }
        // A ring record still on its way may be older than an overflow record of the same
        // writer, so the list waits until the ring is empty.
        if (takeOverflow && indices_.isDrained())
        {
            append(out, overflow_.data(), overflow_.data() + overflow_.size());
            overflow_.clear();
            overflowPending_.store(false, std::memory_order_release);
        }
    }
    catch (...)
    {
        // `out` could not grow: what was not taken stays for the next drain.
    }
    if (takeOverflow)
        unlockOverflow();
}

void EventQueue::drainInto(std::vector<norl::Event>& out) noexcept
{
    drain(out);
}

void EventQueue::drainInto(BlockEvents& out) noexcept
{
    drain(out);
}

void EventQueue::lockOverflow() noexcept
{
    for (int spins = 0; overflowLocked_.exchange(true, std::memory_order_acquire); ++spins)
        if (spins >= 64)
            std::this_thread::yield();
}

bool EventQueue::tryLockOverflow() noexcept
{
    return !overflowLocked_.load(std::memory_order_relaxed) &&
           !overflowLocked_.exchange(true, std::memory_order_acquire);
}

void EventQueue::unlockOverflow() noexcept
{
    overflowLocked_.store(false, std::memory_order_release);
}

} // namespace velmora
