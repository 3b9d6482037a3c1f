#include "norl/module/norl_module_lfo.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace norl
{
namespace
{

// Each shape maps a phase p and the last output y to the next output.

struct Saw
{
    static constexpr bool smoothed = true;
    static float next(float p, float y) noexcept { return y + ((2.0f * p - 1.0f) - y) * 0.25f; }
};

/// A parabola through the sine's zeros and peaks: 4/pi and 4/pi^2 on
/// x = (p - 0.5) * 2 pi, so the result is close to sin(2 pi p).
struct Sine
{
    static constexpr bool smoothed = false;
    static float next(float p, float) noexcept
    {
        const float x = (p - 0.5f) * 6.28318531f;
        return -(x * 1.2732395f - x * std::fabs(x) * 0.4052847f);
    }
    /// next for every frame: four at a time, operation for operation.
    static void frames(const float* __restrict p, float* __restrict out, int frames) noexcept
    {
        int i = 0;
#if defined(__SSE2__)
        const Constants c;
        for (; i + 4 <= frames; i += 4)
            _mm_storeu_ps(out + i, four(c, _mm_loadu_ps(p + i)));
#endif
        for (; i < frames; ++i)
            out[i] = next(p[i], 0.0f);
    }
#if defined(__SSE2__)
    struct Constants
    {
        __m128 half = _mm_set1_ps(0.5f);
        __m128 twoPi = _mm_set1_ps(6.28318531f);
        __m128 linear = _mm_set1_ps(1.2732395f);
        __m128 square = _mm_set1_ps(0.4052847f);
        __m128 sign = _mm_set1_ps(-0.0f);
    };
    static __m128 four(const Constants& c, __m128 p) noexcept
    {
        const __m128 x = _mm_mul_ps(_mm_sub_ps(p, c.half), c.twoPi);
        const __m128 magnitude = _mm_andnot_ps(c.sign, x);
        const __m128 y =
            _mm_sub_ps(_mm_mul_ps(x, c.linear), _mm_mul_ps(_mm_mul_ps(x, magnitude), c.square));
        return _mm_xor_ps(y, c.sign);
    }
#endif
};

/// A phase that is not a number takes the falling half.
struct Triangle
{
    static constexpr bool smoothed = false;
    static float next(float p, float) noexcept
    {
        return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
    }
    static void frames(const float* __restrict p, float* __restrict out, int frames) noexcept
    {
        for (int i = 0; i < frames; ++i)
            out[i] = next(p[i], 0.0f);
    }
};

struct Square
{
    static constexpr bool smoothed = true;
    static float next(float p, float y) noexcept
    {
        const float target = p < 0.5f ? -1.0f : 1.0f;
        return y + (target - y) * 0.2f;
    }
};

} // namespace

void UGLFO::bindPorts()
{
    waveform_ = kTriangle;
}

void UGLFO::handleEvent(const Event& event)
{
    if (event.type != kWaveform)
        return;
    switch (event.intValue)
    {
    case kSaw:
    case kSine:
    case kTriangle:
    case kSquare:
        waveform_ = event.intValue;
        break;
    default:
        break;
    }
}

template <typename Use> void UGLFO::withShape(Use&& use) const
{
    switch (waveform_)
    {
    case kSaw:
        use(Saw{});
        break;
    case kSine:
        use(Sine{});
        break;
    case kSquare:
        use(Square{});
        break;
    default:
        use(Triangle{});
        break;
    }
}

bool UGLFO::configure()
{
    const InputPort& phase = input(0);
    OutputPort& out = output(0);
    if (phase.isSilent())
        out.markSilent();
    else if (phase.isConstant())
        out.markConstant();
    keepConfiguration();
    return true;
}

/// A phase that is not a number, or one so large that the saw overflows,
/// would leave the glide stuck at not-a-number for good; instead it restarts
/// from 0 when the render call ends. A finite state is never touched.
void UGLFO::keepStateFinite() noexcept
{
    if (!std::isfinite(last_))
        last_ = 0.0f;
}

template <typename Shape> void UGLFO::renderShape(int frames)
{
    InputPort& phase = input(0);
    OutputPort& out = output(0);
    if (phase.isConstant())
    {
        // The output is silent or constant, so readers see at most the first
        // frame; the glide still moves on by every frame of the sub-block.
        const float p = *phase.takeFromStart(frames);
        float y = Shape::next(p, last_);
        const float first = y;
        if constexpr (Shape::smoothed)
            for (int i = 1; i < frames; ++i)
                y = Shape::next(p, y);
        if (frames > 0)
            last_ = y;
        if (!out.isSilent())
            out.writeFromStart(first);
        return;
    }

    const float* __restrict p = phase.takeFromStart(frames);
    float* __restrict wave = out.takeFromStart(frames);
    if constexpr (Shape::smoothed)
    {
        float y = last_;
        for (int i = 0; i < frames; ++i)
        {
            y = Shape::next(p[i], y);
            wave[i] = y;
        }
        last_ = y;
    }
    else
    {
        Shape::frames(p, wave, frames);
        if (frames > 0)
            last_ = wave[frames - 1];
    }
}

[[gnu::flatten]] void UGLFO::render(int frames)
{
    withShape([&](auto shape) { renderShape<decltype(shape)>(frames); });
    keepStateFinite();
}

void UGLFO::renderOneFrame()
{
    const float p = input(0).next();
    withShape([&](auto shape) { last_ = decltype(shape)::next(p, last_); });
    OutputPort& out = output(0);
    if (out.isSilent())
        out.skip();
    else
        out.write(last_);
    keepStateFinite();
}

} // namespace norl
