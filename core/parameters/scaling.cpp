/*
 * Turns normalised positions into engine or display values and back, with one pair of functions
 * for each continuous curve. scaleNormalised and normaliseScaled pick the curve by kind, and each
 * inverse first reduces the value to its fraction of the range before undoing the power. Nothing
 * is stored between calls, so the functions can run on several threads at once.
 */
#include "core/parameters/scaling.h"

#include "core/parameters/numeric.h"

#include <cmath>
#include <limits>

namespace velmora
{

namespace
{
// The exponent of the cube curves is this float, used in a double-precision power.
constexpr float oneThird = 1.0f / 3.0f;

float cubeRootOf(float q)
{
    // A negative q gives NaN here, because std::pow has no real result for a negative base with a
    // fractional exponent.
    return static_cast<float>(std::pow(static_cast<double>(q), static_cast<double>(oneThird)));
}

float fraction(float v, float min, float max)
{
    // The range must not be empty: with max equal to min this divides by zero. A reversed range
    // works, as 5 in 10..0 gives -5 / -10 = 0.5.
    return (v - min) / (max - min);
}
} // namespace

juce::String scalingName(ScalingKind kind)
{
    switch (kind)
    {
    case ScalingKind::null:
        return "null";
    case ScalingKind::linear:
        return "linear";
    case ScalingKind::squared:
        return "squared";
    case ScalingKind::squareRoot:
        return "squareroot";
    case ScalingKind::cubed:
        return "cubed";
    case ScalingKind::cubeRoot:
        return "cuberoot";
    case ScalingKind::enumeration:
        return "enum";
    }
    // Reached only by a number cast to the type without matching an enumerator.
    return {};
}

float linearFromNormalised(float x, float min, float max)
{
    return min + x * (max - min);
}

float linearToNormalised(float v, float min, float max)
{
    return fraction(v, min, max);
}

float squaredFromNormalised(float x, float min, float max)
{
    // The square gives finer control near min: in 0..100, x = 0.5 yields 25.
    return min + x * x * (max - min);
}

float squaredToNormalised(float v, float min, float max)
{
    return std::sqrt(fraction(v, min, max));
}

float squareRootFromNormalised(float x, float min, float max)
{
    return min + (max - min) * static_cast<float>(std::sqrt(static_cast<double>(x)));
}

float squareRootToNormalised(float v, float min, float max)
{
    const float q = fraction(v, min, max);
    // Squaring drops the sign, so a value below min does not turn into NaN: in 0..100, both 50 and
    // -50 give 0.25.
    return q * q;
}

float cubedFromNormalised(float x, float min, float max)
{
    return min + x * x * x * (max - min);
}

float cubedToNormalised(float v, float min, float max)
{
    return cubeRootOf(fraction(v, min, max));
}

float cubeRootFromNormalised(float x, float min, float max)
{
    return min + (max - min) * cubeRootOf(x);
}

float cubeRootToNormalised(float v, float min, float max)
{
    const float q = fraction(v, min, max);
    return q * q * q;
}

int enumStep(float x, int maxStep)
{
    // The extra step splits 0..1 into equal bands, and the cap catches x = 1. With maxStep 3, x =
    // 0.5 gives step 2, and x = 1 gives 4, which is cut to 3.
    return std::min(truncateToInt(static_cast<float>(1 + maxStep) * x), maxStep);
}

float scaleNormalised(ScalingKind kind, float x, float min, float max)
{
    switch (kind)
    {
    case ScalingKind::linear:
        return linearFromNormalised(x, min, max);
    case ScalingKind::squared:
        return squaredFromNormalised(x, min, max);
    case ScalingKind::squareRoot:
        return squareRootFromNormalised(x, min, max);
    case ScalingKind::cubed:
        return cubedFromNormalised(x, min, max);
    case ScalingKind::cubeRoot:
        return cubeRootFromNormalised(x, min, max);
    case ScalingKind::enumeration:
        // The minimum plays no part, so steps count from 0.
        return static_cast<float>(enumStep(x, truncateToInt(max)));
    case ScalingKind::null:
        break;
    }
    return 0.0f;
}

float normaliseScaled(ScalingKind kind, float v, float min, float max)
{
    switch (kind)
    {
    case ScalingKind::linear:
        return linearToNormalised(v, min, max);
    case ScalingKind::squared:
        return squaredToNormalised(v, min, max);
    case ScalingKind::squareRoot:
        return squareRootToNormalised(v, min, max);
    case ScalingKind::cubed:
        return cubedToNormalised(v, min, max);
    case ScalingKind::cubeRoot:
        return cubeRootToNormalised(v, min, max);
    case ScalingKind::enumeration:
    case ScalingKind::null:
        break;
    }
    // NaN compares unequal even to itself, so callers have to test for it with std::isnan.
    return std::numeric_limits<float>::quiet_NaN();
}

} // namespace velmora
