#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

/// Numbers of the scaling curves taken by the `kind` arguments below: the curve from a
/// normalised value x in 0..1 to a value between min a and max b.
namespace scaling
{
inline constexpr int kNull = 0;       ///< no value: 0
inline constexpr int kLinear = 1;     ///< a + x (b - a)
inline constexpr int kSquared = 2;    ///< a + x^2 (b - a)
inline constexpr int kSquareRoot = 3; ///< a + x^0.5 (b - a)
inline constexpr int kCubed = 4;      ///< a + x^3 (b - a)
inline constexpr int kCubeRoot = 5;   ///< a + x^(1/3) (b - a)
inline constexpr int kEnum = 6;       ///< the step min(trunc((1 + M) x), M), M = trunc(b)
} // namespace scaling

/// How a parameter's value text is made.
namespace display_option
{
inline constexpr int kNumber = 0;    ///< the display number and the unit label
inline constexpr int kStepText = 1;  ///< an integer text from the processor
inline constexpr int kValueText = 2; ///< a value text from the process object
} // namespace display_option

/// The part of the parameter manager through which a process object declares its parameters,
/// once, on the constructing thread, before any value is stored. Indices count from 0; the
/// exposed parameters come first.
class ParameterConfiguration
{
public:
    virtual ~ParameterConfiguration() = default;

    /// Makes `exposed` + `internal` fresh records; false when the manager refuses.
    virtual bool setParameterCount(int exposed, int internal) = 0;
    /// A `number` of 0 or more is appended to the name ("Voice" and 3 give "Voice3"); -1 for
    /// none.
    virtual void setName(int index, const juce::String& name, int number) = 0;
    /// The curve from the normalised value to the value given to the process object.
    virtual void setEngineScaling(int index, int kind, float min, float max) = 0;
    /// The curve from the normalised value to the number the user sees.
    virtual void setDisplayScaling(int index, int kind, int decimals, const juce::String& unitLabel,
                                   float min, float max) = 0;
    /// One of `display_option`.
    virtual void setDisplayOption(int index, int option) = 0;
    virtual void setDefaultValue(int index, float normalised) = 0;
};

} // namespace velmora
