#include "norl/module/norl_module_inertiav.h"

#include "norl/module/norl_float_runs.h"
#include "norl/module/norl_module_envelope_limits.h"
#include "norl/voice/norl_audiostream.h"

#include <algorithm>
#include <cmath>

namespace norl
{
namespace
{

/// Ramps this short or shorter, in ms or in frames, take their whole step in
/// one frame.
constexpr float kShortestRamp = 1e-6f;

} // namespace

void UGInertiaV::handleEvent(const Event& event)
{
    switch (event.type)
    {
    case kValue:
        if (std::isnan(event.floatValue))
            return;
        target_ = envelope::acceptLevel(event.floatValue, target_);
        break;
    case kRiseTime:
        if (std::isnan(event.floatValue))
            return;
        riseTime_ = envelope::acceptTime(event.floatValue, riseTime_);
        break;
    case kFallTime:
        if (std::isnan(event.floatValue))
            return;
        fallTime_ = envelope::acceptTime(event.floatValue, fallTime_);
        break;
    case kIntegerOption:
        incrementMode_ = event.intValue;
        break;
    case kSwitchOption:
        jumpOnReset_ = event.getBool();
        return;
    default:
        return;
    }
    aim();
}

void UGInertiaV::aim() noexcept
{
    state_ = target_ > current_   ? State::rising
             : target_ < current_ ? State::falling
                                  : State::holding;
    delta_ = target_ - current_;
}

bool UGInertiaV::configure()
{
    OutputPort& out = output(0);
    if (state_ == State::holding || jumpsNow())
    {
        current_ = target_;
        out.markConstant();
        if (std::fabs(target_) <= kEventEpsilon)
            out.markSilent();
        // Holding, the value stays until an event; after a reset the next render still has
        // the reset to take.
        if (!resetPending_)
        {
            keepConfiguration();
            keepOutputs();
        }
        return true;
    }
    // Recomputed every sub-block from the ramp's delta, so that a new time or
    // sample rate changes the speed of a ramp under way.
    const float rate = stream().getSampleRate();
    const float time = target_ > current_ ? riseTime_ : fallTime_;
    const float frames = time * rate / 1000.0f;
    if (!(time > kShortestRamp) || !(frames > kShortestRamp))
        increment_ = delta_;
    else if (incrementMode_ == 0)
        increment_ = delta_ / frames;
    else
        // The time is taken per unit of change: a ramp over a distance of
        // 0.5 lasts half the time, one over 2 twice the time.
        increment_ = (delta_ > 0.0f ? 1.0f : -1.0f) * 1000.0f / (time * rate);
    return true;
}

void UGInertiaV::render(int frames)
{
    if (resetPending_)
    {
        if (jumpOnReset_ || firstRender_)
        {
            current_ = target_;
            state_ = State::holding;
        }
        firstRender_ = false;
        resetPending_ = false;
    }
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    if (out.isConstant())
    {
        out.write(current_);
        return;
    }
    float* __restrict to = out.take(frames);
    // Each frame adds the increment in float to the one before, until the target is reached.
    auto ramp = [&](auto reached)
    {
        float value = current_;
        const float increment = increment_;
        const float target = target_;
        int i = 0;
        while (i < frames)
        {
            // A run of additions that add one step, and reach nothing before its end, is
            // written without the chain of additions; the sums are linear, so checking its
            // first and last one covers it.
            float step = 0.0f;
            const int run = sameStepRun(value, increment, frames - i, step);
            const float last = value + static_cast<float>(run) * step;
            if (run > 0 && !reached(value + step, target) && !reached(last, target))
            {
                float* __restrict from = to + i;
                for (int j = 0; j < run; ++j)
                    from[j] = value + static_cast<float>(j) * step;
                value = last;
                i += run;
                continue;
            }
            to[i++] = value;
            const float before = value;
            value += increment;
            // An increment below half a step of the float grid no longer moves the value:
            // the glide ends rather than stalling.
            if (reached(value, target) || value == before)
            {
                value = target;
                increment_ = 0.0f;
                state_ = State::holding;
                break;
            }
        }
        std::fill(to + i, to + frames, value);
        current_ = value;
    };
    if (state_ == State::rising)
        ramp([](float value, float target) { return value >= target; });
    else
        ramp([](float value, float target) { return value <= target; });
}

} // namespace norl
