#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

/// The Audio Unit layer's view of the parameters: every operation takes an exposed parameter's
/// index (0 .. GetParameterValue::getNumParameters() - 1; callers keep to that range) and works
/// in display units, the units the host shows (for example -40 .. 6 dB for "Volume"). Only the
/// Audio Unit module's processor has it; the layer finds it by a run-time cast of the
/// processor. Reads are safe on any thread; `setDisplayValue` runs on whatever thread the host
/// calls it from and reaches the engine through the event queue.
class AUExtensions
{
public:
    virtual ~AUExtensions() = default;

    virtual float getMinimum(int index) const = 0;
    virtual float getMaximum(int index) const = 0;
    /// The default in display units; not the normalised GetParameterValue::getDefaultValue.
    virtual float getDefaultValue(int index) const = 0;
    /// E.g. "%" or "dB"; empty for none.
    virtual juce::String getUnitLabel(int index) const = 0;
    /// "null", "linear", "squared", "squareroot", "cubed", "cuberoot" or "enum".
    virtual juce::String getScalingName(int index) const = 0;
    /// The text of an enumerated parameter's step; empty for other parameters.
    virtual juce::String getStepText(int index, int step) const = 0;
    virtual float getDisplayValue(int index) const = 0;
    /// Applied at sample offset 0; the host is not told.
    virtual void setDisplayValue(int index, float displayValue) = 0;
};

/// AUExtensions for a class that is a GetParameterValue too. The two getDefaultValue have one
/// signature and two meanings, so one override must not answer both: this one is final and
/// asks getDisplayDefault, and PluginCore's normalised one is final as well, so that an
/// override that would serve both does not compile.
class AUExtensionsDisplayDefault : public AUExtensions
{
public:
    float getDefaultValue(int index) const final { return getDisplayDefault(index); }

protected:
    /// The default in display units.
    virtual float getDisplayDefault(int index) const = 0;
};

} // namespace velmora
