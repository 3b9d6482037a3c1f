#pragma once

#include "core/process/fifo_index_manager.h"
#include "norl/norl_event.h"

#include <atomic>
#include <vector>

namespace velmora
{

class BlockEvents;

/// Carries engine events from any thread (message thread, host automation, the audio thread
/// itself) to the audio thread, which drains it once per block.
///
/// A fixed ring takes the normal load without locks. When it is full, records go to an
/// overflow list behind a spin lock, and keep going there until a drain has taken the list, so
/// that no record overtakes an older one of the same writer; in one drain the ring's records
/// come before the overflow's.
///
/// The reader never waits: a drain stops at the first record whose writer has reserved its
/// slot but not yet committed it, and leaves the overflow list for a later drain while a writer
/// holds its lock or while ring records are still on their way.
class EventQueue
{
public:
    static constexpr int kDefaultCapacity = 4096;

    /// `capacity` is rounded up to a power of two. `firstIndex` numbers the first record;
    /// anything but 0 is for tests of the counters' wrap.
    explicit EventQueue(int capacity = kDefaultCapacity, FifoIndexManager::Index firstIndex = 0);

    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    /// Any thread; never waits for the reader. Allocates nothing while the ring has room; the
    /// overflow list grows only when more records are pending than the ring holds. Writers on
    /// the overflow path wait for each other briefly.
    void push(const norl::Event& event) noexcept;

    /// Audio thread only (one reader). Appends the pending records to `out` in order and
    /// clears the ring slots it took. Allocates nothing as long as `out` has room.
    void drainInto(std::vector<norl::Event>& out) noexcept;
    /// The same into the engine's block events, which coalesce when full: never allocates.
    void drainInto(BlockEvents& out) noexcept;

    /// Any thread: whether records wait in the overflow list.
    bool isOverflowPending() const noexcept
    {
        return overflowPending_.load(std::memory_order_acquire);
    }

    int capacity() const noexcept { return static_cast<int>(indices_.capacity()); }

private:
    template <typename Out> void drain(Out& out) noexcept;
    void pushToOverflow(const norl::Event& event) noexcept;
    void lockOverflow() noexcept;
    bool tryLockOverflow() noexcept;
    void unlockOverflow() noexcept;

    FifoIndexManager indices_;
    /// Slot data: written by the writer that reserved the slot, read and reset by the reader;
    /// the index manager's marks order the two.
    std::vector<norl::Event> ring_;
    /// Guarded by the overflow lock.
    std::vector<norl::Event> overflow_;
    /// The overflow spin lock: taken by writers with exchange (they wait for each other) and
    /// only tried by the reader.
    std::atomic<bool> overflowLocked_{false};
    /// Set by writers under the lock when they append, cleared by the reader under the lock
    /// when it has taken the list.
    std::atomic<bool> overflowPending_{false};
};

} // namespace velmora
