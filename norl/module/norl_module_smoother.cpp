/*
 * Runs a one-pole recursion whose single state value is carried from call to call, in whole blocks
 * or frame by frame. configure() decides whether a sub-block is silent, and both render paths then
 * skip it without advancing the state.
 */
#include "norl/module/norl_module_smoother.h"

#include "norl/module/norl_readers.h"

#include <cmath>

namespace norl
{

namespace
{

/// One step; the guard keeps the recursion out of denormal numbers.
inline float smooth(float x, float y, float k) noexcept
{
    // Each frame covers k of the remaining distance: with k 0.075, a step from 0 to 1 gives 0.075,
    // then about 0.1444.
    return (x - y) * k + y + kDenormalGuard;
}

} // namespace

void UGSmoother::handleEvent(const Event& event)
{
    if (event.type == kTimeOrValue)
        k_ = event.floatValue;
}

bool UGSmoother::configure()
{
    const InputPort& in = input(0);
    OutputPort& out = output(0);
    // Testing the input alone would cut off the decay that follows it.
    if (in.isSilent() && std::fabs(y_) <= kPitchEpsilon)
        out.markSilent();
    else if (in.isVarying())
        out.markVarying();
    return true;
}

void UGSmoother::render(int frames)
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    float* __restrict to = out.take(frames);
    withReaders(frames, input(0),
                [&](auto x)
                {
                    float y = y_;
                    const float k = k_;
                    for (int i = 0; i < frames; ++i)
                    {
                        y = smooth(x[i], y, k);
                        to[i] = y;
                    }
                    y_ = y;
                });
}

void UGSmoother::renderOneFrame()
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    y_ = smooth(input(0).next(), y_, k_);
    out.write(y_);
}

} // namespace norl
