#pragma once

namespace velmora
{

class InternalParameter;

/// The listening side of an object that shows parameters: told of changes of the indices it
/// registered with a ParameterChangeForwarder. Message thread.
class ParameterValueListener
{
public:
    virtual ~ParameterValueListener() = default;

    /// `value` is normalised.
    virtual void exposedParameterChanged(int index, float value) = 0;
    /// `value` is the current object, valid for the duration of the call; may be null.
    virtual void internalParameterChanged(int index, const InternalParameter* value) = 0;
};

} // namespace velmora
