/*
 * Keeps pairs of parameter index and listener and passes a change to the listeners registered for
 * its index. Exposed and internal changes differ only in the functor that wraps them; both go
 * through forward, which picks the listeners.
 */
#include "core/parameters/parameter_change_forwarder.h"

namespace velmora
{

void ParameterChangeForwarder::addListener(int index, ParameterValueListener* listener)
{
    // Null is refused here because forEach and forward dereference the pointer unchecked.
    if (listener != nullptr)
        registrations_.add({index, listener});
}

void ParameterChangeForwarder::removeListener(ParameterValueListener* listener)
{
    // Matches by listener alone: one registered for indices 3 and 7 loses both.
    registrations_.removeAllIf([listener](const Registration& registration)
                               { return registration.listener == listener; });
}

void ParameterChangeForwarder::forEach(const parameter::ListenerIteratorFunc& visitor) const
{
    registrations_.forEach([&visitor](const Registration& registration)
                           { visitor(registration.index, *registration.listener); });
}

void ParameterChangeForwarder::forwardExposed(int index, float value) const
{
    forward(index, ExposedParameterChangeFunctor(index, value));
}

void ParameterChangeForwarder::forwardInternal(int index, const InternalParameter* value) const
{
    forward(index, InternalParameterChangeFunctor(index, value));
}

void ParameterChangeForwarder::forward(int index, const ChangeFunctor& change) const
{
    registrations_.forEach(
        [index, &change](const Registration& registration)
        {
            if (registration.index == index)
                change(*registration.listener);
        });
}

} // namespace velmora
