#include "norl/module/norl_module_selectin.h"

#include "norl/module/norl_readers.h"

#include <cmath>

namespace norl
{

void UGSelectIn::handleEvent(const Event& event)
{
    if (event.type == kValue)
        unconnectedB_ = event.floatValue;
}

template <typename Use> void UGSelectIn::withOperands(Use&& use)
{
    if (input(1).isConnected())
        use(input(0), input(1), input(2));
    else
        use(input(0), unconnectedB_, input(2));
}

bool UGSelectIn::configure()
{
    const InputPort& a = input(0);
    const InputPort& b = input(1);
    const InputPort& selector = input(2);
    OutputPort& out = output(0);
    // A non-zero value for an unconnected b is sound the selector may pick,
    // so only a value of 0 lets the output go silent.
    const bool bSilent = b.isConnected() ? b.isSilent() : std::fabs(unconnectedB_) <= kEventEpsilon;
    if (a.isSilent() && bSilent)
        out.markSilent();
    else if (a.isConstant() && b.isConstant() && selector.isConstant())
        out.markConstant();
    if (a.isVarying())
        out.markVarying();
    return true;
}

void UGSelectIn::render(int frames)
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    if (out.isConstant())
        frames = 1;
    // One kernel for every path: with a constant selector the choice is the
    // same for every frame, so the loop copies the chosen input.
    float* __restrict to = out.take(frames);
    withOperands(
        [&](auto&& a, auto&& b, auto&& selector)
        {
            withReaders(frames, a, b, selector,
                        [&](auto ra, auto rb, auto rs)
                        {
                            for (int i = 0; i < frames; ++i)
                                to[i] = rs[i] < 0.5f ? ra[i] : rb[i];
                        });
        });
}

} // namespace norl
