#include "norl/module/norl_module_phasor_hz.h"

#include "norl/module/norl_float_runs.h"
#include "norl/module/norl_phasor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace norl
{

namespace
{

/// to[j] = min(start + j * step, kBelowOne) for j in [0, count), each phase
/// rounded as that expression rounds it.
inline void writePhaseRun(float* __restrict to, float start, float step, int count) noexcept
{
    int j = 0;
#if defined(__SSE2__)
    // The compiler makes std::min a compare and three logic operations;
    // minps(below, x) is below < x ? below : x, which is std::min(x, below)
    // for every x, not-a-number included. The float counts are exact.
    const __m128 below = _mm_set1_ps(phasor::kBelowOne);
    const __m128 first = _mm_set1_ps(start);
    const __m128 stride = _mm_set1_ps(step);
    const __m128 eight = _mm_set1_ps(8.0f);
    __m128 at = _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f);
    __m128 atNext = _mm_set_ps(7.0f, 6.0f, 5.0f, 4.0f);
    for (; j + 8 <= count; j += 8)
    {
        _mm_storeu_ps(to + j, _mm_min_ps(below, _mm_add_ps(first, _mm_mul_ps(at, stride))));
        _mm_storeu_ps(to + j + 4, _mm_min_ps(below, _mm_add_ps(first, _mm_mul_ps(atNext, stride))));
        at = _mm_add_ps(at, eight);
        atNext = _mm_add_ps(atNext, eight);
    }
    if (j + 4 <= count)
    {
        _mm_storeu_ps(to + j, _mm_min_ps(below, _mm_add_ps(first, _mm_mul_ps(at, stride))));
        j += 4;
    }
#endif
    for (; j < count; ++j)
        to[j] = std::min(start + static_cast<float>(j) * step, phasor::kBelowOne);
}

/// The increment for `hz`, or the old one when `hz` is within 4e-5 of the
/// frequency it was computed for.
inline void trackFrequency(float hz, float secondsPerFrame, float& tracked,
                           float& increment) noexcept
{
    const float difference = std::fabs(tracked - hz);
    if (difference > kPitchEpsilon || std::isnan(difference))
    {
        tracked = hz;
        increment = phasor::limitIncrement(std::fabs(hz * secondsPerFrame));
    }
}

/// One frame: the phase to write; the phase moves on and wraps.
inline float advance(float& phase, float increment) noexcept
{
    const float now = phase;
    phase += increment;
    if (phase >= 1.0f)
        phase -= 1.0f;
    return now;
}

} // namespace

float UGPhasorHz::accumulate(float phase, float increment, float* __restrict out,
                             int frames) noexcept
{
    for (int i = 0; i < frames;)
    {
        // The run's length depends on the phase and the increment alone, and one run goes on
        // from sub-block to sub-block: it is worked out once.
        if (run_.left == 0 || phase != run_.phase || increment != run_.increment)
        {
            run_.left = sameStepRun(phase, increment, std::numeric_limits<int>::max(), run_.step);
            run_.increment = increment;
            if (run_.left == 0)
            {
                out[i++] = std::min(phase, phasor::kBelowOne);
                phase += increment;
                continue;
            }
        }
        const int run = std::min(run_.left, frames - i);
        writePhaseRun(out + i, phase, run_.step, run);
        phase += static_cast<float>(run) * run_.step;
        i += run;
        run_.left -= run;
        run_.phase = phase;
    }
    return phase;
}

void UGPhasorHz::setSampleRate(float rate)
{
    secondsPerFrame_ = rate > 0.0f && std::isfinite(rate) ? 1.0f / rate : 0.0f;
    trackedHz_ = -100.0f;
}

void UGPhasorHz::track(float hz) noexcept
{
    trackFrequency(hz, secondsPerFrame_, trackedHz_, increment_);
}

bool UGPhasorHz::configure()
{
    steady_ = input(0).isConstant();
    // A tracked increment may change on any frame: output 1 is then left
    // unmarked and read frame by frame.
    if (steady_)
        output(1).markConstant();
    output(0).markVarying();
    checkDue_ = true;
    keepConfiguration();
    return true;
}

[[gnu::flatten]] void UGPhasorHz::render(int frames)
{
    if (renderWithinRun(frames))
        return;
    if (steady_)
        renderSteady(frames);
    else
        renderTracking(frames);
}

inline bool UGPhasorHz::renderWithinRun(int frames) noexcept
{
    // renderSteady when the frequency stays, no wrap is due and the whole sub-block lies
    // inside the run of same-step additions that the last one was in.
    if (!steady_)
        return false;
    const float difference = std::fabs(trackedHz_ - *input(0).takeFromStart(frames));
    const float phase = phase_;
    const float increment = increment_;
    const float whole = static_cast<float>(frames);
    if (!(difference <= kPitchEpsilon) || !(whole * increment + phase < 1.0f) ||
        run_.left < frames || phase != run_.phase || increment != run_.increment)
        return false;
    output(1).writeFromStart(increment);
    writePhaseRun(output(0).takeFromStart(frames), phase, run_.step, frames);
    float next = phase + whole * run_.step;
    run_.left -= frames;
    run_.phase = next;
    if (next >= 1.0f)
        next -= 1.0f;
    phase_ = next;
    return true;
}

void UGPhasorHz::renderTracking(int frames)
{
    const float* __restrict hz = input(0).takeFromStart(frames);
    float* __restrict phaseOut = output(0).takeFromStart(frames);
    float* __restrict incrementOut = output(1).takeFromStart(frames);
    float phase = phase_;
    float increment = increment_;
    float tracked = trackedHz_;
    const float secondsPerFrame = secondsPerFrame_;
    for (int i = 0; i < frames; ++i)
    {
        trackFrequency(hz[i], secondsPerFrame, tracked, increment);
        incrementOut[i] = increment;
        phaseOut[i] = advance(phase, increment);
    }
    phase_ = phase;
    increment_ = increment;
    trackedHz_ = tracked;
}

void UGPhasorHz::renderSteady(int frames)
{
    track(*input(0).takeFromStart(frames));
    output(1).writeFromStart(increment_);
    float* __restrict out = output(0).takeFromStart(frames);
    float phase = phase_;
    const float increment = increment_;

    if (static_cast<float>(frames) * increment + phase < 1.0f)
    {
        // No wrap due: accumulate, which goes on with the run of the last sub-block where it
        // can. Rounding may still carry the last frames to 1, which the output never shows.
        phase = accumulate(phase, increment, out, frames);
        if (phase >= 1.0f)
            phase -= 1.0f;
        phase_ = phase;
        return;
    }

    // Runs between wraps, each frame phase + j * increment. Here increment
    // > 0, since phase < 1; every run holds at least one frame.
    for (int done = 0; done < frames;)
    {
        const int left = frames - done;
        const float toWrap = (1.0f - phase) / increment;
        const int whole = toWrap < static_cast<float>(left) ? static_cast<int>(toWrap) : left;
        int run = whole + (static_cast<float>(whole) * increment + phase < 1.0f ? 1 : 0);
        run = std::min(run, left);
        writePhaseRun(out + done, phase, increment, run);
        phase += static_cast<float>(run) * increment;
        if (phase >= 1.0f)
            phase -= 1.0f;
        done += run;
    }
    phase_ = phase;
}

void UGPhasorHz::renderOneFrame()
{
    // A steady input is read once per sub-block; a tracked one every frame.
    const float hz = input(0).next();
    if (!steady_ || checkDue_)
    {
        track(hz);
        checkDue_ = false;
    }
    output(1).write(increment_);
    output(0).write(advance(phase_, increment_));
}

} // namespace norl
