#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

/// A phase in [0, 1) running at the frequency of input 0 (Hz; a negative
/// frequency runs forwards at its magnitude). Output 0 is the phase of each
/// frame before that frame's advance, output 1 the increment in cycles per
/// frame, at most 0.5.
///
/// The phase is a 32-bit float advanced by float additions: its rounding is
/// part of the rate that a patch hears, so it must not be made exact. With a
/// constant input a sub-block either accumulates the increment frame by
/// frame (no wrap due) or computes the frames between wraps by
/// multiplication; both agree with plain accumulation to float precision.
class UGPhasorHz final : public Module
{
public:
    UGPhasorHz() : Module(1, 2)
    {
        setSampleRateFlag();
        setRendersWholeSubBlocks();
    }

    void setSampleRate(float rate) override;
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;

private:
    /// Recomputes the increment when `hz` differs from the frequency it was
    /// last computed for by more than 4e-5, or is not a number.
    void track(float hz) noexcept;
    void renderTracking(int frames);
    void renderSteady(int frames);
    /// The common case of renderSteady, on its own; false (and nothing done) otherwise.
    bool renderWithinRun(int frames) noexcept;
    /// Writes `frames` phases, each the one before plus `increment` in float as
    /// a plain loop of additions gives them, and returns the phase after them.
    /// The additions would be one slow chain; runs of them that add the same
    /// step are written without it.
    float accumulate(float phase, float increment, float* out, int frames) noexcept;

    /// From `phase` on, the next `left` additions of `increment` each add `step`
    /// (see sameStepRun).
    struct SameStepRun
    {
        float phase = 0.0f;
        float increment = 0.0f;
        float step = 0.0f;
        int left = 0;
    };

    float phase_ = 0.0f;
    float increment_ = 0.0f;
    float trackedHz_ = -100.0f; ///< sentinel: the next frame recomputes
    float secondsPerFrame_ = 0.0f;
    bool steady_ = false;   ///< input 0 is constant in this sub-block
    bool checkDue_ = false; ///< frame by frame: the steady input is still to be read
    SameStepRun run_;
};

} // namespace norl
