#pragma once

#include "core/parameters/parameter_configuration.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace velmora
{

/// The processor's store of parameters: normalised values (0..1), their texts and their objects.
/// Every change of a value reaches the process, marks the program modified and raises the
/// parameter broadcaster.
///
/// Threads: `setValue`, `setDisplayValue` and the float reads (`getValue`, `getDefaultValue`,
/// `getDisplayValue`, `isAtDefault` and their likes) are safe on any thread, the audio thread
/// included: they take no lock and allocate nothing. Texts, object values and the link
/// operations belong to the message thread.
///
/// Reads of an undeclared index give 0, an empty text or null; reads of the scaling, display and
/// default of an internal index do the same.
class ParameterManager : public ParameterConfiguration
{
public:
    virtual juce::String getName(int index) const = 0;
    virtual juce::String getSecondName(int index) const = 0;

    /// Sets a normalised value, clamped to 0..1, `sampleOffset` frames into the current block.
    /// A value within 1e-6 of the stored one, or one that selects the stored step of an "enum"
    /// engine scaling, sends nothing; a non-finite value is ignored.
    virtual void setValue(int sampleOffset, int index, float normalised) = 0;
    virtual float getValue(int index) const = 0;
    virtual float getNormalisedValue(int index) const = 0;
    virtual float getDefaultValue(int index) const = 0;
    virtual float getDefaultNormalisedValue(int index) const = 0;
    virtual bool isAtDefault(int index) const = 0;

    /// The value under the display scaling (the step number for "enum", 0 for "null").
    virtual float getDisplayValue(int index) const = 0;
    virtual float getDefaultDisplayValue(int index) const = 0;
    /// Sets the value from a display value; a non-finite one is ignored.
    virtual void setDisplayValue(int sampleOffset, int index, float displayValue) = 0;
    virtual float getDisplayMinimum(int index) const = 0;
    virtual float getDisplayMaximum(int index) const = 0;
    virtual juce::String getUnitLabel(int index) const = 0;
    /// "null", "linear", "squared", "squareroot", "cubed", "cuberoot" or "enum".
    virtual juce::String getDisplayScalingName(int index) const = 0;
    /// For an "enum" display scaling, truncate(max - min) + 1; otherwise 0.
    virtual int getNumSteps(int index) const = 0;

    /// The value text the user sees.
    virtual juce::String getText(int index) const = 0;
    /// The text the parameter would show at another normalised value (clamped to 0..1).
    virtual juce::String getTextOf(int index, float normalised) const = 0;
    /// The normalised value for a typed text, clamped to 0..1; the current value when the text
    /// gives none.
    virtual float textToValue(int index, const juce::String& text) const = 0;

    /// The default object; null for an index without one.
    virtual const InternalParameter* getObjectValue(int index) const = 0;
    /// The current object; null for an index without one.
    virtual std::shared_ptr<const InternalParameter> getCurrentObjectValue(int index) const = 0;
    /// Changes whenever the current object is replaced; 0 for an index without one.
    virtual int getObjectValueVersion(int index) const = 0;
    virtual void writeCurrentObjectValue(int index, juce::MemoryBlock& destination) const = 0;
    /// A new copy of the default object, read from `source`; null for an index without one.
    virtual std::unique_ptr<InternalParameter>
    createObjectValue(int index, const juce::MemoryBlock& source) const = 0;
    /// Replaces the current object with a copy of `value` unless it already equals it.
    virtual void setObjectValue(int index, const InternalParameter& value) = 0;
    /// Whether the current object equals the default; true for an index without objects.
    virtual bool isObjectAtDefault(int index) const = 0;

    /// The index with that key, or -1.
    virtual int getIndexForMembership(MembershipKey key) const = 0;
    /// The first key (in key order) of the index; throws std::runtime_error "No parameter found
    /// with that membership" when it has none.
    virtual MembershipKey getMembership(int index) const = 0;

    virtual bool validateParameters() const = 0;
};

/// The names of the exposed parameters, by index.
juce::StringArray getParameterNames(const ParameterManager& parameters);

} // namespace velmora
