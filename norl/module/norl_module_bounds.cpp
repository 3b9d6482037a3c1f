#include "norl/module/norl_module_bounds.h"

#include "norl/module/norl_readers.h"

namespace norl
{
namespace
{

/// Defined for every float, bounds included: a bound that is not a number
/// never wins a comparison.
float clamp(float x, float lower, float upper)
{
    if (x <= lower || x != x)
        return lower;
    return upper < x ? upper : x;
}

} // namespace

void UGBounds::handleEvent(const Event& event)
{
    if (event.type == kUpperBound)
        upper_ = event.floatValue;
    else if (event.type == kLowerBound)
        lower_ = event.floatValue;
}

bool UGBounds::configure()
{
    const InputPort& in = input(0);
    OutputPort& out = output(0);
    // A silent input held outside the bounds is the nearest bound: constant, not silent.
    if (in.isSilent() && !(lower_ <= 0.0f && 0.0f <= upper_))
        out.markConstant();
    else
        out.markLike(in);
    return true;
}

void UGBounds::render(int frames)
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    if (out.isConstant())
        frames = 1;
    float* __restrict result = out.take(frames);
    withReaders(frames, input(0),
                [&, lower = lower_, upper = upper_](auto x)
                {
                    for (int i = 0; i < frames; ++i)
                        result[i] = clamp(x[i], lower, upper);
                });
}

void UGBounds::renderOneFrame()
{
    output(0).write(clamp(input(0).next(), lower_, upper_) + kDenormalGuard);
}

} // namespace norl
