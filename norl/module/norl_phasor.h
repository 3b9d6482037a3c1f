#pragma once

#include <cmath>

/// Helpers shared by the phasor unit generators.
namespace norl::phasor
{

/// The largest float below 1. Phase outputs are limited to it, so that a
/// reader indexing a cycle by phase never sees 1 through rounding.
inline constexpr float kBelowOne = 0x1.fffffep-1f;

/// The most a phasor advances per frame, in cycles (the Nyquist rate).
inline constexpr float kMaxIncrement = 0.5f;

/// Cycles per frame limited to [0, 0.5]. Not-a-number and negative values
/// give 0: the phase then holds rather than turning into not-a-number.
inline float limitIncrement(float cycles) noexcept
{
    if (!(cycles >= 0.0f))
        return 0.0f;
    return cycles < kMaxIncrement ? cycles : kMaxIncrement;
}

/// x with its whole cycles dropped, in [0, 1); infinities and
/// not-a-number give 0.
inline float wrapToUnit(float x) noexcept
{
    if (x >= 0.0f && x < 1.0f)
        return x;
    if (!std::isfinite(x))
        return 0.0f;
    const float wrapped = x - std::floor(x);
    return wrapped < 1.0f ? wrapped : 0.0f;
}

} // namespace norl::phasor
