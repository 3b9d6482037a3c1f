#include "core/process/block_events.h"

#include <algorithm>
#include <bit>

namespace velmora
{

namespace
{

/// Voice allocations are messages: two of them allocate twice. Every other kind sets something,
/// and a newer event of the same kind on the same target replaces an older one.
bool isNoteMessage(const norl::Event& event) noexcept
{
    return event.type == norl::kAllocateVoices;
}

/// The words that name what an event sets: its kind and its address, with the key where the
/// address is the key's voices and the input where it reconnects one.
bool sameTarget(const norl::Event& a, const norl::Event& b) noexcept
{
    return a.type == b.type && a.chain == b.chain && a.moduleId == b.moduleId &&
           a.rangeStart == b.rangeStart && a.rangeEnd == b.rangeEnd &&
           (a.chain != norl::kKeyVoices || a.key == b.key) &&
           (a.type != norl::kReconnect || a.destinationInput == b.destinationInput);
}

std::uint32_t hashOf(const norl::Event& event) noexcept
{
    std::uint32_t h = 2166136261u;
    auto mix = [&h](std::int32_t word)
    {
        h ^= static_cast<std::uint32_t>(word);
        h *= 16777619u;
    };
    mix(event.type);
    mix(event.chain);
    mix(event.moduleId);
    mix(event.rangeStart);
    mix(event.rangeEnd);
    if (event.chain == norl::kKeyVoices)
        mix(event.key);
    if (event.type == norl::kReconnect)
        mix(event.destinationInput);
    return h ^ (h >> 15);
}

} // namespace

BlockEvents::BlockEvents(int capacity) : capacity_(static_cast<std::size_t>(std::max(1, capacity)))
{
    events_.reserve(capacity_);
    seen_.resize(std::bit_ceil(2 * capacity_));
}

void BlockEvents::push_back(const norl::Event& event) noexcept
{
    if (events_.size() == capacity_)
    {
        coalesce();
        if (events_.size() == capacity_)
            dropOldest();
    }
    events_.push_back(event); // within the reserve: never allocates
}

void BlockEvents::coalesce() noexcept
{
    const std::size_t count = events_.size();
    if (count < 2)
        return;
    // A table twice the events' count, at most the reserved one, cleared in that part only.
    const std::size_t size = std::min(seen_.size(), std::bit_ceil(2 * count));
    const std::size_t mask = size - 1;
    std::fill_n(seen_.begin(), size, 0u);

    // From the newest back: an event whose target a newer kept event has is left out. The kept
    // ones move up to the end in their order, then down to the front.
    std::size_t kept = count;
    for (std::size_t i = count; i-- > 0;)
    {
        const norl::Event& event = events_[i];
        if (!isNoteMessage(event))
        {
            std::size_t slot = hashOf(event) & mask;
            bool newer = false;
            while (seen_[slot] != 0)
            {
                if (sameTarget(events_[seen_[slot] - 1], event))
                {
                    newer = true;
                    break;
                }
                slot = (slot + 1) & mask;
            }
            if (newer)
                continue;
            seen_[slot] = static_cast<std::uint32_t>(kept); // where it lands, + 1
        }
        events_[--kept] = event;
    }
    std::move(events_.begin() + static_cast<std::ptrdiff_t>(kept), events_.end(), events_.begin());
    events_.resize(count - kept);
}

void BlockEvents::dropOldest() noexcept
{
    const auto note = std::find_if(events_.begin(), events_.end(), isNoteMessage);
    events_.erase(note != events_.end() ? note : events_.begin());
}

} // namespace velmora
