#pragma once

#include "norl/norl_event.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora
{

/// The events that the engine's next block receives, in storage reserved once.
///
/// While processing is suspended, or a program load is pending, nothing renders and the events
/// drained meanwhile wait here. Rather than grow, the list coalesces: of the events that set
/// something on a target (a value, a switch, a connection, a time) only the newest for each
/// target and kind stays, so the newest value of every parameter and every controller wins;
/// voice allocations (the engine's note messages) stay as they came, up to the capacity, and the
/// oldest of them go first when it is reached. The kept events keep their order, so the state
/// the engine ends in is the one the whole sequence leads to.
///
/// Audio thread only. Allocates nothing after construction.
class BlockEvents
{
public:
    explicit BlockEvents(int capacity);

    BlockEvents(const BlockEvents&) = delete;
    BlockEvents& operator=(const BlockEvents&) = delete;

    /// Appends; a full list coalesces first, and drops its oldest note message (or, with none,
    /// its oldest event) when that frees no room.
    void push_back(const norl::Event& event) noexcept;
    /// Keeps the newest event of each target and kind and every note message, in order.
    void coalesce() noexcept;
    void clear() noexcept { events_.clear(); }

    std::span<const norl::Event> events() const noexcept { return events_; }
    std::size_t size() const noexcept { return events_.size(); }
    std::size_t capacity() const noexcept { return capacity_; }

private:
    void dropOldest() noexcept;

    std::size_t capacity_;
    std::vector<norl::Event> events_;
    /// Open addressing over the kept events' targets during `coalesce`: index + 1 of the kept
    /// event, 0 for a free slot. Twice the capacity, so that it never fills.
    std::vector<std::uint32_t> seen_;
};

} // namespace velmora
