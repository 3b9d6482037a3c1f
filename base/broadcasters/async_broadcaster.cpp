/*
 * Passes each consumed change on to the listeners, on the thread that dispatches it.
 */
#include "base/broadcasters/async_broadcaster.h"

namespace velmora
{

AsyncBroadcaster::AsyncBroadcaster(int intervalMs) : ChangeDetector(intervalMs) {}

AsyncBroadcaster::~AsyncBroadcaster()
{
    // The base destructor would stop too late: by then listeners_ and this onChange are already
    // gone.
    stop();
}

void AsyncBroadcaster::addListener(Listener* listener)
{
    if (listener != nullptr)
        listeners_.add(listener);
}

void AsyncBroadcaster::removeListener(Listener* listener)
{
    listeners_.removeFirst(listener);
}

void AsyncBroadcaster::onChange()
{
    listeners_.forEach([this](Listener* listener) { listener->asyncBroadcastReceived(*this); });
}

} // namespace velmora
