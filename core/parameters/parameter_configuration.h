#pragma once

#include "core/parameters/display_option.h"
#include "core/parameters/internal_parameter.h"
#include "core/parameters/membership_key.h"
#include "core/parameters/scaling.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace velmora
{

/// How a product declares its parameters, once, while the processor is built and before any
/// other thread uses them (the declaring setters take no care of concurrent readers).
/// `linkGroup`, `unlinkGroup` and `resendValue` may also be used later, on the message thread.
///
/// Indices 0 .. exposed - 1 are the host-visible parameters with a float value; the internal
/// parameters, whose value is an `InternalParameter`, follow them. Setters of the scaling, the
/// display and the default take exposed indices only and ignore others; the rest take any
/// declared index. Undeclared indices are ignored.
class ParameterConfiguration
{
public:
    /// For `setName`: append no number.
    static constexpr int noNumber = -1;

    virtual ~ParameterConfiguration() = default;

    /// Sets the counts and resizes the store: indices below the old total keep their records,
    /// new ones start fresh (no name, value 0 not yet set, "null" scalings, 2 decimals). False,
    /// changing nothing, for a negative count.
    virtual bool setParameterCount(int exposed, int internal) = 0;
    virtual int getNumParameters() const = 0;
    virtual int getNumInternalParameters() const = 0;
    virtual bool isExposed(int index) const = 0;
    /// Whether the index is declared, exposed or internal.
    virtual bool hasParameter(int index) const = 0;

    /// Stores the name, followed directly by the decimal digits of `number` when it is 0 or more
    /// ("Voice" and 3 give "Voice3").
    virtual void setName(int index, const juce::String& name, int number) = 0;
    virtual void setSecondName(int index, const juce::String& name) = 0;
    /// The curve from the normalised value to the value sent to the process. A parameter whose
    /// engine scaling is "null" is never sent.
    virtual void setEngineScaling(int index, ScalingKind kind, float min, float max) = 0;
    /// The curve from the normalised value to the value shown, its decimals and its unit.
    virtual void setDisplayScaling(int index, ScalingKind kind, int decimals,
                                   const juce::String& unitLabel, float min, float max) = 0;
    virtual void setDisplayOption(int index, DisplayOption option) = 0;
    /// The normalised default.
    virtual void setDefaultValue(int index, float normalised) = 0;
    /// default = step / engine maximum.
    virtual void setDefaultStep(int index, int step) = 0;
    /// Makes an internal parameter's default and current objects, two copies of the prototype.
    virtual void setObjectValuePrototype(int index, const InternalParameter& prototype) = 0;
    /// 1 marks a meta parameter; 0 for an undeclared index.
    virtual int getKind(int index) const = 0;
    virtual void setKind(int index, int kind) = 0;
    /// Characters that are ignored when a typed text is matched against the step texts.
    virtual void setDescription(int index, const juce::String& description) = 0;
    /// Adds a key; a key that is already mapped keeps its index.
    virtual void setMembership(int index, MembershipKey key) = 0;

    /// Adds a group of parameters that can be linked, so that a change of one member reaches all
    /// of them, and returns its number. With `syncOnLink`, linking copies the first member's
    /// value to the others.
    virtual int addLinkGroup(bool syncOnLink, std::vector<int> members) = 0;
    virtual void linkGroup(int group) = 0;
    virtual void unlinkGroup(int group) = 0;
    /// Changes the engine scaling and sends the current value to the process again.
    virtual void resendValue(int index, ScalingKind kind, float min, float max) = 0;
};

} // namespace velmora
