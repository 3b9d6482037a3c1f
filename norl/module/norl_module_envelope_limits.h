#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

/// Limits shared by the envelope and ramp generators, so that no setting an
/// event can carry (negative, not a number, infinite or huge) makes their
/// arithmetic overflow or a frame count undefined.
namespace norl::envelope
{

/// The longest time taken, in ms (about 28 hours); longer settings are held
/// here.
inline constexpr float kMaxTimeMs = 1e8f;
/// Levels and targets are held within +-1e30, so that the distance between
/// any two of them stays finite.
inline constexpr float kMaxLevel = 1e30f;

/// A time setting in ms: not a number keeps `previous`, negative means 0.
inline float acceptTime(float ms, float previous) noexcept
{
    return std::isnan(ms) ? previous : std::clamp(ms, 0.0f, kMaxTimeMs);
}

/// A level or target: not a number keeps `previous`.
inline float acceptLevel(float value, float previous) noexcept
{
    return std::isnan(value) ? previous : std::clamp(value, -kMaxLevel, kMaxLevel);
}

/// A frame count, truncated toward zero: not a number and negatives give 0,
/// counts beyond the int32 range give its maximum.
inline std::int32_t toFrames(float frames) noexcept
{
    constexpr float kLimit = 2147483648.0f; // 2^31, the first float past the range
    if (!(frames > 0.0f))
        return 0;
    if (frames >= kLimit)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(frames);
}

/// The gain change per frame of a linear fade lasting `ms` at `rate`: a fade
/// shorter than one frame takes its whole step at once (a larger step would
/// clamp to the same result).
inline float fadeStep(float ms, float rate) noexcept
{
    const float frames = ms / 1000.0f * rate;
    return frames > 1.0f ? 1.0f / frames : 1.0f;
}

} // namespace norl::envelope
