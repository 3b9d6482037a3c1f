#include "norl/module/norl_module_phasor_tuned.h"

#include "norl/module/norl_phasor.h"
#include "norl/module/norl_readers.h"
#include "norl/voice/norl_audiostream.h"
#include "norl/voice/norl_tuner.h"

#include <cmath>

namespace norl
{

namespace
{

using State = UGPhasorTuned::State;

/// What the pitch check needs: the tuner and the frame period.
struct Clock
{
    const Tuner* tuner;
    float secondsPerFrame;

    /// Recomputes the increment when `pitch` differs from the pitch it was
    /// computed for by more than 4e-5, or is not a number.
    void track(State& s, float pitch) const noexcept
    {
        const float difference = std::fabs(s.pitch - pitch);
        if (difference > kPitchEpsilon || std::isnan(difference))
        {
            s.pitch = pitch;
            const float hz = tuner != nullptr ? tuner->toHz(pitch) : 0.0f;
            s.increment = phasor::limitIncrement(hz * secondsPerFrame);
        }
    }
};

/// A falling sync signal restarts the phase at the sync value.
inline void sync(State& s, float value) noexcept
{
    if (value < s.sync)
        s.phase = phasor::wrapToUnit(value);
    s.sync = value;
}

/// One frame after the checks: the phase to write; the phase moves on.
inline float advance(State& s) noexcept
{
    const float now = s.phase;
    s.phase += s.increment;
    if (s.phase >= 1.0f)
        s.phase -= 1.0f;
    return now;
}

} // namespace

void UGPhasorTuned::bindPorts()
{
    tuner_ = stream().getTuner();
}

void UGPhasorTuned::beginBlock()
{
    const Tuner* tuner = stream().getTuner();
    if (tuner != tuner_)
    {
        // Recompute at the next frame even if the pitch holds.
        tuner_ = tuner;
        state_.pitch = -100.0f;
    }
}

void UGPhasorTuned::setSampleRate(float rate)
{
    secondsPerFrame_ = rate > 0.0f && std::isfinite(rate) ? 1.0f / rate : 0.0f;
    state_.pitch = -100.0f;
}

bool UGPhasorTuned::configure()
{
    // A tracked increment may change on any frame: output 1 is then left
    // unmarked and read frame by frame.
    if (input(0).isConstant())
        output(1).markConstant();
    output(0).markVarying();
    pitchCheckDue_ = true;
    return true;
}

void UGPhasorTuned::render(int frames)
{
    OutputPort& phaseOut = output(0);
    OutputPort& incrementOut = output(1);
    const Clock clock{tuner_, secondsPerFrame_};
    State s = state_;
    withReaders(frames, input(0), input(1),
                [&](auto pitch, auto syncIn)
                {
                    constexpr bool tracking = decltype(pitch)::varying;
                    constexpr bool syncing = decltype(syncIn)::varying;
                    float* __restrict phases = phaseOut.take(frames);
                    if constexpr (tracking)
                    {
                        float* __restrict increments = incrementOut.take(frames);
                        for (int i = 0; i < frames; ++i)
                        {
                            clock.track(s, pitch[i]);
                            if constexpr (syncing)
                                sync(s, syncIn[i]);
                            increments[i] = s.increment;
                            phases[i] = advance(s);
                        }
                    }
                    else
                    {
                        clock.track(s, pitch[0]);
                        incrementOut.write(s.increment);
                        for (int i = 0; i < frames; ++i)
                        {
                            if constexpr (syncing)
                                sync(s, syncIn[i]);
                            phases[i] = advance(s);
                        }
                    }
                    if constexpr (!syncing)
                        s.sync = syncIn[0];
                });
    state_ = s;
}

void UGPhasorTuned::renderOneFrame()
{
    const Clock clock{tuner_, secondsPerFrame_};
    withReaders(1, input(0), input(1),
                [&](auto pitch, auto syncIn)
                {
                    if (decltype(pitch)::varying || pitchCheckDue_)
                        clock.track(state_, pitch[0]);
                    pitchCheckDue_ = false;
                    if constexpr (decltype(syncIn)::varying)
                        sync(state_, syncIn[0]);
                    else
                        state_.sync = syncIn[0];
                    output(1).write(state_.increment);
                    output(0).write(advance(state_));
                });
}

} // namespace norl
