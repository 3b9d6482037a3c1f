#pragma once

#include "base/listener_list.h"
#include "core/interfaces/parameter_value_listener.h"

#include <functional>

namespace velmora
{

namespace parameter
{
/// Visits one registration: the index and the listener registered under it.
using ListenerIteratorFunc = std::function<void(int index, ParameterValueListener& listener)>;
} // namespace parameter

/// The editor's registry of parameter listeners: each listener is registered under every index
/// it shows, and told of changes of those indices only.
///
/// A forward walks a copy of the registrations and calls each one for the forwarded index only
/// while the same {index, listener} pair is still registered, so listeners may come and go from
/// inside a call: one removed is not called afterwards, one added is called from the next
/// forward on. Message thread; listeners are not owned.
class ParameterChangeForwarder
{
public:
    /// One change, delivered to each listener of its index.
    class ChangeFunctor
    {
    public:
        virtual ~ChangeFunctor() = default;
        virtual void operator()(ParameterValueListener& listener) const = 0;
    };

    class ExposedParameterChangeFunctor final : public ChangeFunctor
    {
    public:
        ExposedParameterChangeFunctor(int index, float value) : index_(index), value_(value) {}
        void operator()(ParameterValueListener& listener) const override
        {
            listener.exposedParameterChanged(index_, value_);
        }

    private:
        int index_;
        float value_;
    };

    class InternalParameterChangeFunctor final : public ChangeFunctor
    {
    public:
        InternalParameterChangeFunctor(int index, const InternalParameter* value)
            : index_(index), value_(value)
        {
        }
        void operator()(ParameterValueListener& listener) const override
        {
            listener.internalParameterChanged(index_, value_);
        }

    private:
        int index_;
        const InternalParameter* value_;
    };

    /// Registers the listener under one index; a listener showing several indices is added once
    /// for each.
    void addListener(int index, ParameterValueListener* listener);
    /// Removes every registration of the listener.
    void removeListener(ParameterValueListener* listener);

    /// Calls the visitor for every registration, in order.
    void forEach(const parameter::ListenerIteratorFunc& visitor) const;

    /// Tells the listeners of the index `exposedParameterChanged` (index, value).
    void forwardExposed(int index, float value) const;
    /// Tells the listeners of the index `internalParameterChanged` (index, value).
    void forwardInternal(int index, const InternalParameter* value) const;
    /// Delivers the change to every listener registered under the index.
    void forward(int index, const ChangeFunctor& change) const;

private:
    struct Registration
    {
        int index;
        ParameterValueListener* listener;
        bool operator==(const Registration&) const = default;
    };

    ListenerList<Registration> registrations_;
};

} // namespace velmora
