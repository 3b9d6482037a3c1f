#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace velmora
{

/// The value of an internal parameter: an object rather than a float, held by the parameter
/// store and, shared, by undo steps. A product derives its value types from it.
class InternalParameter
{
public:
    virtual ~InternalParameter() = default;

    virtual std::unique_ptr<InternalParameter> clone() const = 0;
    /// Writes the value so that `loadFrom` on a copy of the same type reads it back.
    virtual void saveTo(juce::MemoryBlock& destination) const = 0;
    virtual void loadFrom(const juce::MemoryBlock& source) = 0;
    virtual bool equals(const InternalParameter& other) const = 0;
};

} // namespace velmora
