/*
 * Both functions act on the old value that `exchange` returns, so repeating a call raises nothing.
 */
#include "core/presets/modified_flag.h"

#include "base/broadcasters/async_broadcaster.h"

namespace velmora
{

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

} // namespace velmora
