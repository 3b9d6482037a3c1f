#include "core/presets/modified_flag.h"

#include "base/broadcasters/async_broadcaster.h"

void ModifiedFlag::set() noexcept
{
    if (!set_.exchange(true))
        stateBroadcaster_.raise();
}

void ModifiedFlag::clear() noexcept
{
    if (set_.exchange(false))
        stateBroadcaster_.raise();
}
