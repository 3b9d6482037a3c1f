/*
 * Keeps a value and its order number together in one atomic word per parameter, so a reader never
 * pairs the value of one record with the order of another. Records take their numbers from a
 * shared counter, and inOrder sorts the filled entries by them.
 */
#include "core/parameters/host_value_log.h"

#include <algorithm>
#include <bit>

namespace velmora
{

// A locking atomic could make record wait on the audio thread.
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

void HostValueLog::init(int count)
{
    count_ = std::max(0, count);
    entries_ = std::make_unique<std::atomic<std::uint64_t>[]>(static_cast<std::size_t>(count_));
    clear();
}

void HostValueLog::record(int index, float value) noexcept
{
    if (index < 0 || index >= count_)
        return;
    std::uint32_t order = order_.fetch_add(1, std::memory_order_relaxed) + 1;
    if (order == 0) // past the wrap: 0 means "none"
        order = order_.fetch_add(1, std::memory_order_relaxed) + 1;
    // Order 3 with value 1.0f (bits 0x3F800000) is stored as 0x000000033F800000. A recorded 0.0f
    // still differs from an empty entry, because its order is not 0.
    entries_[static_cast<std::size_t>(index)].store((std::uint64_t{order} << 32) |
                                                        std::bit_cast<std::uint32_t>(value),
                                                    std::memory_order_release);
}

void HostValueLog::clear() noexcept
{
    // Only the entries are reset; order_ runs on.
    for (int i = 0; i < count_; ++i)
        entries_[static_cast<std::size_t>(i)].store(0, std::memory_order_release);
}

std::vector<HostValueLog::Value> HostValueLog::inOrder() const
{
    std::vector<Value> values;
    for (int i = 0; i < count_; ++i)
        if (const std::uint64_t entry =
                entries_[static_cast<std::size_t>(i)].load(std::memory_order_acquire);
            entry != 0)
            values.push_back({i, std::bit_cast<float>(static_cast<std::uint32_t>(entry)),
                              static_cast<std::uint32_t>(entry >> 32)});
    // Across the wrap of the orders (2^32 records) the parameters may come in another order;
    // each keeps its own newest value.
    std::sort(values.begin(), values.end(),
              [](const Value& a, const Value& b) { return a.order < b.order; });
    return values;
}

} // namespace velmora
