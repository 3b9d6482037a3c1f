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
template <typename From> inline void copySignal(From&& from, float* __restrict to, int frames)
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
    keepConfiguration();
    return true;
}

[[gnu::flatten]] void UGLinearCrossfade::render(int frames)
{
    renderFrames<true>(frames);
}

void UGLinearCrossfade::renderOneFrame()
{
    renderFrames<false>(1);
}

template <bool FromStart> void UGLinearCrossfade::renderFrames(int frames)
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    auto&& a = readFrom<FromStart>(input(0));
    auto&& b = readFrom<FromStart>(input(1));
    auto&& x = readFrom<FromStart>(input(2));
    const InputPort& aPort = input(0);
    const InputPort& bPort = input(1);
    const InputPort& xPort = input(2);
    float* __restrict mix = FromStart ? out.takeFromStart(frames) : out.take(frames);
    const float offset = offset_;
    // The general kernel; a constant position is hoisted out of the loop.
    auto blend = [&](auto ra, auto rb, auto rx)
    {
        for (int i = 0; i < frames; ++i)
            mix[i] = ra[i] + (rb[i] - ra[i]) * fadePosition(rx[i] + offset);
    };
    if (!xPort.isConstant())
    {
        withReaders(frames, a, b, x, blend);
        return;
    }

    // A constant position: pick the exact form once. Silent inputs are
    // constant and never move, so only a signal that is not read is advanced.
    const float t = fadePosition((FromStart ? *xPort.start() : xPort.value()) + offset);
    auto pass = [&](InputPort& port)
    {
        if constexpr (FromStart)
            port.takeFromStart(frames);
        else
            port.take(frames);
    };
    if (aPort.isSilent())
    {
        withReaders(frames, b,
                    [&](auto rb)
                    {
                        for (int i = 0; i < frames; ++i)
                            mix[i] = t * rb[i];
                    });
    }
    else if (bPort.isSilent())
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
        pass(input(1));
    }
    else if (std::fabs(t - 1.0f) <= kEventEpsilon)
    {
        copySignal(b, mix, frames);
        pass(input(0));
    }
    else
    {
        withReaders(frames, a, b, x, blend);
    }
}

} // namespace norl
