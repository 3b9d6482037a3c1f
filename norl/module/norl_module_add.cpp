#include "norl/module/norl_module_add.h"

#include "norl/module/norl_readers.h"

#include <cmath>

namespace norl
{

void UG2Add::handleEvent(const Event& event)
{
    if (event.type == kValue)
        c_ = event.floatValue;
}

template <typename Use> void UG2Add::withOperands(Use&& use)
{
    if (input(1).isConnected())
        use(input(0), input(1));
    else
        use(input(0), c_);
}

bool UG2Add::configure()
{
    const InputPort& a = input(0);
    const InputPort& b = input(1);
    OutputPort& out = output(0);
    const bool bUsed = b.isConnected();
    const bool silent =
        bUsed ? a.isSilent() && b.isSilent() : a.isSilent() && std::fabs(c_) <= kEventEpsilon;
    if (silent)
        out.markSilent();
    else if (a.isConstant() && (!bUsed || b.isConstant()))
        out.markConstant();
    else if (a.isVarying() || (bUsed && b.isVarying()))
        out.markVarying();
    return true;
}

void UG2Add::render(int frames)
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    if (out.isConstant())
        frames = 1;
    // A silent operand reads as 0, which adds exactly: no separate copy path.
    float* __restrict sum = out.take(frames);
    withOperands(
        [&](auto&& a, auto&& b)
        {
            withReaders(frames, a, b,
                        [&](auto ra, auto rb)
                        {
                            for (int i = 0; i < frames; ++i)
                                sum[i] = ra[i] + rb[i];
                        });
        });
}

void UG2Add::renderOneFrame()
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.write(0.0f);
        return;
    }
    const bool constant = out.isConstant();
    withOperands(
        [&](auto&& a, auto&& b)
        {
            withReaders(1, a, b,
                        [&](auto ra, auto rb)
                        { out.write(constant ? ra[0] + rb[0] : ra[0] + rb[0] + kDenormalGuard); });
        });
}

} // namespace norl
