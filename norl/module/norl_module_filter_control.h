#pragma once

#include "norl/module/norl_ports.h"
#include "norl/norl_types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace norl::filter_control
{

/// How the filters follow their pitch (and resonance) inputs in a sub-block.
enum class Control : std::uint8_t
{
    varying,  ///< slew towards the input every frame, coefficients every frame
    constant, ///< the input's value, coefficients once per sub-block
    sampled,  ///< the input's value once per control period
    /// Frame by frame only: one slew step per control period.
    sampledSlewing,
    /// Frame by frame only: filter with the coefficients in hand.
    fixed,
    /// Frame by frame only: write 0.
    zero,
};

/// The most a control may move per frame, in normalised pitch.
inline constexpr float kSlewStep = 0.0085f;
/// The smoothing coefficient of the two-zero section's resonance.
inline constexpr float kResonanceSmoothing = 0.0085f;
/// Controls are held inside +-1e30 so that a step between two of them stays
/// finite; far beyond that every tuner is at 0 Hz or infinity anyway.
inline constexpr float kControlLimit = 1e30f;

/// A control input's value as the filters may use it: inside the limit, and
/// the current value in place of a value that is not a number.
inline float bounded(float target, float current) noexcept
{
    if (target >= -kControlLimit && target <= kControlLimit)
        return target;
    if (target > kControlLimit)
        return kControlLimit;
    if (target < -kControlLimit)
        return -kControlLimit;
    return current;
}

/// One slew step: at most kSlewStep per frame while the distance is below 1,
/// kSlewStep times the distance beyond; lands on a target within kSlewStep.
inline float slew(float current, float target) noexcept
{
    const float d = target - current;
    const float q = std::fabs(d) > 0.0f ? kSlewStep / std::fabs(d) : 1.0f;
    const float factor = q <= kSlewStep ? kSlewStep : std::min(q, 1.0f);
    return current + factor * d + kDenormalGuard;
}

/// One step of the resonance's one-pole smoothing.
inline float smooth(float current, float target) noexcept
{
    return current + (target - current) * kResonanceSmoothing + kDenormalGuard;
}

/// Readers see silent inputs as constant, so constant is tested first.
inline Control controlFor(const InputPort& pitch) noexcept
{
    if (pitch.isConstant())
        return Control::constant;
    return pitch.isVarying() ? Control::varying : Control::sampled;
}

/// Pitch and resonance together: varying when either varies, constant when
/// both are, sampled otherwise.
inline Control controlFor(const InputPort& pitch, const InputPort& resonance) noexcept
{
    if (pitch.isConstant() && resonance.isConstant())
        return Control::constant;
    const bool varies = (!pitch.isConstant() && pitch.isVarying()) ||
                        (!resonance.isConstant() && resonance.isVarying());
    return varies ? Control::varying : Control::sampled;
}

/// The control-period countdown: it is decremented at every frame and, when
/// it was 0, restarts at `period` and `update` runs - at the first frame of a
/// sub-block, then every period + 1 frames. `countdown` carries the position
/// across frame-by-frame calls.
template <typename Update>
inline void sampleEveryPeriod(int& countdown, int period, Update&& update)
{
    const int was = countdown--;
    if (was <= 0)
    {
        countdown = period;
        update();
    }
}

/// Where the control inputs are read at the next update: the cursors jump
/// ahead by one control period after each update while a whole period of
/// the sub-block remains, so the k-th update reads frame k * period. A
/// period below 1 (rates under 2500 Hz) reads frame by frame.
struct SampledCursor
{
    int at = 0;

    void advance(int period, int frames) noexcept
    {
        const int step = period > 0 ? period : 1;
        if (at + step < frames)
            at += step;
    }
};

} // namespace norl::filter_control
