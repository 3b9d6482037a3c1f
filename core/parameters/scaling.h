#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

/// The curves that turn a normalised value x (0..1) into an engine or display value v between a
/// minimum a and a maximum b, and back. The same kinds serve engine and display scaling; a kind
/// number outside 0..6 has no name and converts to 0.
enum class ScalingKind : int
{
    null = 0,        ///< no value: always 0
    linear = 1,      ///< a + x(b - a)
    squared = 2,     ///< a + x²(b - a)
    squareRoot = 3,  ///< a + (b - a)·x^0.5
    cubed = 4,       ///< a + x³(b - a)
    cubeRoot = 5,    ///< a + (b - a)·x^(1/3)
    enumeration = 6, ///< the step number: min(truncate((1 + M)·x), M) with M = truncate(b)
};

/// "null", "linear", "squared", "squareroot", "cubed", "cuberoot", "enum"; empty for any other.
juce::String scalingName(ScalingKind kind);

/// The ten curves, forwards (x, a, b) and back (v, a, b). Single precision except that x^0.5 is
/// the double-precision square root and x^(1/3) is the double-precision power of the float 1/3.
/// The inverses are not clamped: a value outside a..b gives a result outside 0..1, or NaN where
/// the root of a negative quotient is taken.
float linearFromNormalised(float x, float min, float max);
float linearToNormalised(float v, float min, float max);
float squaredFromNormalised(float x, float min, float max);
float squaredToNormalised(float v, float min, float max);
float squareRootFromNormalised(float x, float min, float max);
float squareRootToNormalised(float v, float min, float max);
float cubedFromNormalised(float x, float min, float max);
float cubedToNormalised(float v, float min, float max);
float cubeRootFromNormalised(float x, float min, float max);
float cubeRootToNormalised(float v, float min, float max);

/// The step an "enum" curve selects: min(truncate((1 + maxStep)·x), maxStep).
int enumStep(float x, int maxStep);

/// The scaled value of x under `kind`: the curve, the step number for "enum", 0 for "null" and
/// unknown kinds.
float scaleNormalised(ScalingKind kind, float x, float min, float max);

/// The inverse curve of the five continuous kinds; NaN for "null", "enum" and unknown kinds,
/// which have no inverse here.
float normaliseScaled(ScalingKind kind, float v, float min, float max);

} // namespace velmora
