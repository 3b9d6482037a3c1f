#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace norl
{

/// How many of the next float additions of `increment`, each to the sum before, start from
/// `value` and all add one and the same `step`, which it sets: the k-th sum is then exactly
/// value + k * step for k = 1 .. the count (at most `limit`), with no chain of additions.
///
/// While a sum stays inside the binade of `value` (same sign, magnitude in (2^(e-1), 2^e)),
/// every sum is rounded to the same grid of ulps, so each addition adds fl(value + increment) -
/// value; the exception is an increment exactly half an ulp off the grid, a tie whose rounding
/// alternates. Returns 0 when the next sum leaves the binade, for a tie, a step of 0, and a
/// value below 2^-103 or infinite or not a number: the caller adds that frame itself.
inline int sameStepRun(float value, float increment, int limit, float& step) noexcept
{
    constexpr int kFraction = std::numeric_limits<float>::digits - 1; // stored fraction bits
    constexpr std::uint32_t kHidden = std::uint32_t{1} << kFraction;
    const std::uint32_t magnitude = std::bit_cast<std::uint32_t>(value) & 0x7fffffffu;
    const std::uint32_t exponent = magnitude >> kFraction;
    // Below 2^-103 the ulp is no normal float; 255 holds infinities and not-a-number.
    if (exponent <= kFraction || exponent >= 254)
        return 0;
    const float bottom = std::bit_cast<float>(exponent << kFraction);
    const float top = std::bit_cast<float>((exponent + 1) << kFraction);
    const float ulp = std::bit_cast<float>((exponent - kFraction) << kFraction);
    const float next = value + increment;
    if (!(std::fabs(next) > bottom && std::fabs(next) < top) ||
        std::signbit(next) != std::signbit(value))
        return 0;
    step = next - value; // exact: both lie on the binade's grid
    // Exact too: within half an ulp of a nonzero step, so within a factor 2 of it.
    if (step == 0.0f || std::fabs(increment - step) == 0.5f * ulp)
        return 0;

    // In ulps every magnitude here is a whole number in (2^23, 2^24).
    const auto at = static_cast<std::int64_t>((magnitude & (kHidden - 1)) | kHidden);
    const auto stride = static_cast<std::int64_t>(std::fabs(step) / ulp);
    const bool growing = std::signbit(step) == std::signbit(value);
    const std::int64_t room = growing ? 2 * std::int64_t{kHidden} - 1 - at : at - kHidden - 1;
    const std::int64_t steps = room / stride;
    return static_cast<int>(steps < limit ? steps : limit);
}

} // namespace norl
