#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace velmora
{

/// The counters of a ring shared by any number of writers and one reader. Indices are unsigned
/// 32-bit numbers that grow by one per record and wrap round 2^32 (the ring's capacity is a
/// power of two, so the slot of an index, index mod capacity, runs on across the wrap).
///
/// A writer reserves indices, copies its records into their slots and commits them; each slot
/// carries its own commit mark, so writers never wait for each other's commits and the reader
/// takes records in index order up to the first one that is reserved but not yet committed.
/// Nothing here blocks or allocates after `init`.
class FifoIndexManager
{
public:
    using Index = std::uint32_t;

    /// Set-up only, before any other call. `capacity` is rounded up to a power of two (at least
    /// 1, at most 2^30). `first` is the index of the first record; tests start near the wrap.
    void init(int capacity, Index first = 0);

    Index capacity() const noexcept { return mask_ + 1; }
    Index slotOf(Index index) const noexcept { return index & mask_; }

    /// Any thread. The first of `count` consecutive free indices, or none when the ring
    /// cannot take them now. Writers contend on one compare-and-swap.
    std::optional<Index> reserve(Index count) noexcept;
    /// The writer that reserved the indices, once their slots hold its records.
    void commit(Index first, Index count) noexcept;

    /// Reader only. True when the record at the read index is not ready: nothing is reserved
    /// there, or its writer has not committed it yet.
    bool isEmpty() const noexcept;
    /// Reader only. True when no reserved record is left to read, committed or not.
    bool isDrained() const noexcept;
    /// Reader only.
    Index getReadIndex() const noexcept { return read_.load(std::memory_order_relaxed); }
    /// Reader only, after it has taken the record at the read index and cleared its slot: the
    /// slot goes back to the writers.
    void advanceRead() noexcept;

private:
    Index mask_ = 0;
    /// Per slot: the index + 1 of the record it holds once that record is committed. Written
    /// by the committing writer (release), read by the reader (acquire).
    std::unique_ptr<std::atomic<Index>[]> committed_;
    /// Next index a writer may take; all writers, compare-and-swap.
    alignas(64) std::atomic<Index> reserve_{0};
    /// Records the reader has taken; written by the reader only (release), read by writers
    /// (acquire) to see which slots are free.
    alignas(64) std::atomic<Index> read_{0};
};

} // namespace velmora
