/*
 * Turns a left/right pair into a sum and a difference, scales each by a gain derived from the
 * width, and recombines them. Configuring marks the outputs from the state of the two sides;
 * rendering a sub-block then takes a four-lane vector loop or the general template, while single
 * frames go through the same template by way of the port cursors. The width offset is the only
 * state kept here between calls.
 */
#include "norl/module/norl_module_widen_stereo.h"

#include "norl/module/norl_readers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace norl
{
namespace
{

// The halving needed by a sum of two sides is already in g. For w = 3, g is 0.25 and the side gain
// 0.75: left 1 with right 0 gives mid 0.25 and side -0.75, so the outputs are 1 and -0.5.
struct WidthGains
{
    float mid;  ///< g
    float side; ///< w * g
};

/// A width that is not a number takes the narrowing gain 0.5.
inline WidthGains widthGains(float w) noexcept
{
    const float g = w + 1.0f >= 2.0f ? 1.0f / (w + 1.0f) : 0.5f;
    return {g, w * g};
}

} // namespace

void UGWidenStereo::handleEvent(const Event& event)
{
    if (event.type == kValue)
        offset_ = event.floatValue;
}

bool UGWidenStereo::configure()
{
    const InputPort& left = input(0);
    const InputPort& right = input(1);
    keepConfiguration();
    if (left.isSilent() && right.isSilent())
    {
        output(0).markSilent();
        output(1).markSilent();
        keepOutputs();
    }
    // Otherwise unmarked, even for constant inputs: readers take every frame.
    if (left.isVarying() || right.isVarying())
    {
        output(0).markVarying();
        output(1).markVarying();
    }
    return true;
}

[[gnu::flatten]] void UGWidenStereo::render(int frames)
{
    const InputPort& left = input(0);
    const InputPort& right = input(1);
    const InputPort& width = input(2);
    // The vector loop has no remainder pass and reads consecutive frames of both sides, so a
    // constant side, a changing width or a count such as 10 takes the general route.
    if (left.isConstant() || right.isConstant() || !width.isConstant() || frames % 4 != 0)
    {
        renderFrames<true>(frames);
        return;
    }
#if defined(__SSE2__)
    // The common case, two varying sides and a constant width, four frames at a time,
    // operation for operation.
    const WidthGains gain = widthGains(*width.start() + offset_);
    const __m128 mid = _mm_set1_ps(gain.mid);
    const __m128 side = _mm_set1_ps(gain.side);
    const float* __restrict inLeft = left.start();
    const float* __restrict inRight = right.start();
    float* __restrict l = output(0).buffer();
    float* __restrict r = output(1).buffer();
    for (int i = 0; i < frames; i += 4)
    {
        const __m128 a = _mm_loadu_ps(inLeft + i);
        const __m128 b = _mm_loadu_ps(inRight + i);
        const __m128 m = _mm_mul_ps(_mm_add_ps(a, b), mid);
        // Right minus left, as in the scalar code, so the left output subtracts it and the right
        // output adds it.
        const __m128 s = _mm_mul_ps(_mm_sub_ps(b, a), side);
        _mm_storeu_ps(l + i, _mm_sub_ps(m, s));
        _mm_storeu_ps(r + i, _mm_add_ps(m, s));
    }
#else
    renderFrames<true>(frames);
#endif
}

void UGWidenStereo::renderOneFrame()
{
    renderFrames<false>(1);
}

template <bool FromStart> void UGWidenStereo::renderFrames(int frames)
{
    InputPort& left = input(0);
    InputPort& right = input(1);
    OutputPort& outLeft = output(0);
    OutputPort& outRight = output(1);
    // Both sides must be silent: with only one silent, the other still reaches both outputs unless
    // w is 1.
    if (left.isSilent() && right.isSilent())
    {
        outLeft.skip();
        outRight.skip();
        return;
    }
    float* __restrict l = FromStart ? outLeft.takeFromStart(frames) : outLeft.take(frames);
    float* __restrict r = FromStart ? outRight.takeFromStart(frames) : outRight.take(frames);
    const float offset = offset_;
    withReaders(frames, readFrom<FromStart>(left), readFrom<FromStart>(right),
                readFrom<FromStart>(input(2)),
                [&](auto rl, auto rr, auto rw)
                {
                    auto frame = [&](int i, WidthGains gain)
                    {
                        const float mid = (rl[i] + rr[i]) * gain.mid;
                        const float side = (rr[i] - rl[i]) * gain.side;
                        l[i] = mid - side;
                        r[i] = mid + side;
                    };
                    // A moving width costs a gain calculation in each frame.
                    if constexpr (decltype(rw)::varying)
                    {
                        for (int i = 0; i < frames; ++i)
                            frame(i, widthGains(rw[i] + offset));
                    }
                    else
                    {
                        // A constant width sets the gains once, from frame 0.
                        const WidthGains gain = widthGains(rw[0] + offset);
                        for (int i = 0; i < frames; ++i)
                            frame(i, gain);
                    }
                });
}

} // namespace norl
