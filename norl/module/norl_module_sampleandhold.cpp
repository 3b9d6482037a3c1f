/*
 * Latches the signal on upward trigger crossings, using one helper for both the block and the
 * single-frame path. configure() marks the output from the inputs' markings and the held value,
 * and both render paths branch on that mark: skip, write the held value, or run the crossing test.
 * The held value and the previous trigger outlive each call, so a crossing that straddles two
 * sub-blocks is still found.
 */
#include "norl/module/norl_module_sampleandhold.h"

#include "norl/module/norl_readers.h"

#include <cmath>

namespace norl
{

namespace
{

/// One frame of the rule; `held` and `previous` carry over to the next.
inline float sampleAndHold(float x, float trigger, float threshold, float& held,
                           float& previous) noexcept
{
    // With threshold 0, triggers 0, 0.3, 0.5 latch only at 0.3, because at 0.5 the previous frame
    // is already above the threshold. A NaN in either comparison latches nothing.
    if (threshold >= previous && trigger > threshold)
        held = x;
    previous = trigger;
    return held;
}

} // namespace

void UGSampleAndHold::handleEvent(const Event& event)
{
    if (event.type == kValue)
        threshold_ = event.floatValue;
}

void UGSampleAndHold::onDeactivate()
{
    held_ = 0.0f;
    previousTrigger_ = 0.0f;
}

bool UGSampleAndHold::configure()
{
    const InputPort& signal = input(0);
    const InputPort& trigger = input(1);
    OutputPort& out = output(0);
    // A leftover held value must keep sounding after the signal goes silent, so silence depends on
    // this too.
    const bool nothingHeld = std::fabs(held_) <= kEventEpsilon;
    if (trigger.isConstant())
    {
        out.markConstant();
        if (nothingHeld)
            out.markSilent();
    }
    else if (signal.isSilent() && nothingHeld)
    {
        out.markSilent();
    }
    if (trigger.isVarying() && !signal.isConstant())
        out.markVarying();
    return true;
}

void UGSampleAndHold::render(int frames)
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    if (out.isConstant())
    {
        out.write(held_);
        return;
    }
    float* __restrict to = out.take(frames);
    withReaders(frames, input(0), input(1),
                [&](auto signal, auto trigger)
                {
                    float held = held_;
                    float previous = previousTrigger_;
                    const float threshold = threshold_;
                    for (int i = 0; i < frames; ++i)
                        to[i] = sampleAndHold(signal[i], trigger[i], threshold, held, previous);
                    held_ = held;
                    previousTrigger_ = previous;
                });
}

void UGSampleAndHold::renderOneFrame()
{
    OutputPort& out = output(0);
    if (out.isSilent())
        out.skip();
    else if (out.isConstant())
        out.write(held_);
    else
    {
        const float x = input(0).next();
        const float trigger = input(1).next();
        out.write(sampleAndHold(x, trigger, threshold_, held_, previousTrigger_));
    }
}

} // namespace norl
