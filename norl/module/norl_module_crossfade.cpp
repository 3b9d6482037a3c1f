#include "norl/module/norl_module_crossfade.h"

#include "norl/module/norl_readers.h"

#include <cmath>

namespace norl
{
namespace
{

/// The position limited to [0, 1]; a sum that is not a number gives 0.
inline float fadePosition(float sum) noexcept
{
    return sum > 0.0f ? (sum < 1.0f ? sum : 1.0f) : 0.0f;
}

/// Copies a signal (repeating a constant one) and moves a varying input on.
inline void copySignal(InputPort& from, float* __restrict to, int frames)
{
    withReaders(frames, from,
                [&](auto in)
                {
                    for (int i = 0; i < frames; ++i)
                        to[i] = in[i];
                });
}

} // namespace

void UGLinearCrossfade::handleEvent(const Event& event)
{
    if (event.type == kValue)
        offset_ = event.floatValue;
}

bool UGLinearCrossfade::configure()
{
    const InputPort& a = input(0);
    const InputPort& b = input(1);
    const InputPort& x = input(2);
    OutputPort& out = output(0);
    if (a.isSilent() && b.isSilent())
        out.markSilent();
    if (a.isVarying() || b.isVarying() || x.isVarying())
        out.markVarying();
    return true;
}

void UGLinearCrossfade::render(int frames)
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    InputPort& a = input(0);
    InputPort& b = input(1);
    InputPort& x = input(2);
    float* __restrict mix = out.take(frames);
    const float offset = offset_;
    // The general kernel; a constant position is hoisted out of the loop.
    auto blend = [&](auto ra, auto rb, auto rx)
    {
        for (int i = 0; i < frames; ++i)
            mix[i] = ra[i] + (rb[i] - ra[i]) * fadePosition(rx[i] + offset);
    };
    if (!x.isConstant())
    {
        withReaders(frames, a, b, x, blend);
        return;
    }

    // A constant position: pick the exact form once. Silent inputs are
    // constant and never move, so only a signal that is not read is advanced.
    const float t = fadePosition(x.value() + offset);
    if (a.isSilent())
    {
        withReaders(frames, b,
                    [&](auto rb)
                    {
                        for (int i = 0; i < frames; ++i)
                            mix[i] = t * rb[i];
                    });
    }
    else if (b.isSilent())
    {
        const float keep = 1.0f - t;
        withReaders(frames, a,
                    [&](auto ra)
                    {
                        for (int i = 0; i < frames; ++i)
                            mix[i] = ra[i] * keep;
                    });
    }
    else if (std::fabs(t) <= kEventEpsilon)
    {
        copySignal(a, mix, frames);
        b.take(frames);
    }
    else if (std::fabs(t - 1.0f) <= kEventEpsilon)
    {
        copySignal(b, mix, frames);
        a.take(frames);
    }
    else
    {
        withReaders(frames, a, b, x, blend);
    }
}

} // namespace norl
