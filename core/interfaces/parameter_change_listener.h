#pragma once

namespace velmora
{

class InternalParameter;

/// Told of every parameter whose value changed since the last poll (see ParameterChangePoller).
/// Message thread.
class ParameterChangeListener
{
public:
    virtual ~ParameterChangeListener() = default;

    /// `value` is normalised.
    virtual void exposedParameterChanged(int index, float value) = 0;
    /// `value` is the current object, valid for the duration of the call; null when the index
    /// has none.
    virtual void internalParameterChanged(int index, const InternalParameter* value) = 0;
};

} // namespace velmora
