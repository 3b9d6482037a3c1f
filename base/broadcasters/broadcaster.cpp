/*
 * Calls a list of listeners synchronously; null is refused on adding, so the walk can call each
 * entry unchecked.
 */
#include "base/broadcasters/broadcaster.h"

namespace velmora
{

void Broadcaster::addListener(Listener* listener)
{
    if (listener != nullptr)
        listeners_.add(listener);
}

void Broadcaster::removeListener(Listener* listener)
{
    listeners_.removeFirst(listener);
}

void Broadcaster::broadcast()
{
    listeners_.forEach([this](Listener* listener) { listener->broadcastReceived(*this); });
}

} // namespace velmora
