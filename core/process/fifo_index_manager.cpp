#include "core/process/fifo_index_manager.h"

#include <algorithm>
#include <bit>

namespace velmora
{

void FifoIndexManager::init(int capacity, Index first)
{
    const Index size = std::bit_ceil(static_cast<Index>(std::clamp(capacity, 1, 1 << 30)));
    mask_ = size - 1;
    committed_ = std::make_unique<std::atomic<Index>[]>(size);
    // Any mark other than index + 1 reads as "not committed"; slot s first holds the index
    // at or after `first` that maps to it.
    for (Index s = 0; s < size; ++s)
        committed_[s].store(first + ((s - first) & mask_), std::memory_order_relaxed);
    reserve_.store(first, std::memory_order_relaxed);
    read_.store(first, std::memory_order_release);
}

std::optional<FifoIndexManager::Index> FifoIndexManager::reserve(Index count) noexcept
{
    if (count == 0 || count > capacity())
        return std::nullopt;
    for (;;)
    {
        // Read first, so that the reservation read next is never behind it: reserve - read
        // is then the number of slots in use, whatever the wrap.
        const Index read = read_.load(std::memory_order_acquire);
        Index next = reserve_.load(std::memory_order_relaxed);
        if (next - read > capacity() - count)
            return std::nullopt;
        if (reserve_.compare_exchange_weak(next, next + count, std::memory_order_relaxed))
            return next;
    }
}

void FifoIndexManager::commit(Index first, Index count) noexcept
{
    for (Index i = 0; i < count; ++i)
        committed_[slotOf(first + i)].store(first + i + 1, std::memory_order_release);
}

bool FifoIndexManager::isEmpty() const noexcept
{
    const Index read = read_.load(std::memory_order_relaxed);
    return committed_[slotOf(read)].load(std::memory_order_acquire) != read + 1;
}

bool FifoIndexManager::isDrained() const noexcept
{
    return reserve_.load(std::memory_order_acquire) == read_.load(std::memory_order_relaxed);
}

void FifoIndexManager::advanceRead() noexcept
{
    read_.store(read_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

} // namespace velmora
