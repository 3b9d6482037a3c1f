#pragma once

#include "core/parameters/membership_key.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace velmora
{

class InternalParameter;

/// Read access to the processor's parameters, for the editor, the widgets and the host bridge.
/// Values are normalised (0..1); texts are what the user sees.
///
/// The plain value reads (`getValue`, `getDefaultValue`, the counts) are safe on any thread, the
/// audio thread included; everything that makes a text or touches an object value runs on the
/// message thread.
class GetParameterValue
{
public:
    virtual ~GetParameterValue() = default;

    /// The exposed (host-visible) parameters: indices 0 .. getNumParameters() - 1.
    virtual int getNumParameters() const = 0;
    /// The internal parameters follow the exposed ones.
    virtual int getNumInternalParameters() const = 0;
    virtual juce::String getName(int index) const = 0;

    /// The normalised value for a typed text; the current value when the text means nothing.
    virtual float getValueForText(int index, const juce::String& text) const = 0;

    /// The index with that key, or -1.
    virtual int getIndexForMembership(MembershipKey key) const = 0;
    /// The first key of the index; throws std::runtime_error when it has none.
    virtual MembershipKey getMembership(int index) const = 0;

    virtual float getValue(int index) const = 0;
    virtual float getDefaultValue(int index) const = 0;
    /// The value text as the user sees it.
    virtual juce::String getDisplayText(int index) const = 0;

    /// The current object of an internal parameter; null for an index without one.
    virtual std::shared_ptr<const InternalParameter> getCurrentObjectValue(int index) const = 0;
    /// The default object of an internal parameter; null for an index without one. It lives as
    /// long as the parameter's declaration.
    virtual const InternalParameter* getObjectValue(int index) const = 0;
    /// A counter that changes whenever the current object is replaced.
    virtual int getObjectValueVersion(int index) const = 0;

    /// The number of steps of an "enum" parameter, 0 for others.
    virtual int getNumSteps(int index) const = 0;
    virtual juce::String getStepText(int index, int step) const = 0;
    virtual juce::String getTextForValue(int index, float displayValue) const = 0;
    /// A step's text as the user sees it.
    virtual juce::String getStepDisplayText(int index, int step) const = 0;
};

} // namespace velmora
