#include "norl/module/norl_module_genfilter.h"

#include "norl/module/norl_readers.h"
#include "norl/voice/norl_audiostream.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <cmath>

namespace norl
{

namespace
{

using filter_control::bounded;
using filter_control::Control;

constexpr float kTwoPi = 6.2831855f;
/// The two-zero section's angular frequency at and below 20 Hz.
constexpr float kOmegaAt20Hz = 125.66371f;
constexpr float kTwoZeroLowest = 20.0f;
constexpr float kTwoZeroHighest = 0.49999f; ///< of the sample rate
/// Sub-block frames of silent input after which the output goes silent.
constexpr int kSilenceFrames = 128;

enum : std::int32_t
{
    kLowpass = 0,
    kHighpass = 1,
    kNotch = 3,
};

} // namespace

void UGGenFilter::handleEvent(const Event& event)
{
    if (event.type != kFilterType)
        return;
    type_ = event.intValue;
    if (type_ == kLowpass || type_ == kHighpass)
        section_ = Section::firstOrder;
    else if (type_ == kNotch)
        section_ = Section::twoZero;
    clearFilter();
}

void UGGenFilter::reset()
{
    clearFilter();
}

void UGGenFilter::clearFilter() noexcept
{
    filter_ = Filter{};
    coefficientTuner_ = nullptr;
}

bool UGGenFilter::configure()
{
    tuner_ = stream().getTuner();
    OutputPort& out = output(0);
    out.markVarying();
    countdown_ = 0;
    controlPeriod_ = stream().getControlPeriod();
    rate_ = stream().getSampleRate();
    if (!(rate_ > 0.0f))
    {
        // Without a sample rate there is nothing to tune.
        out.markSilent();
        keepConfiguration();
        keepOutputs();
        return true;
    }
    // The first-order coefficients hold the rate they were made for.
    if (rate_ != filterRate_)
    {
        filterRate_ = rate_;
        filter_.previousW = kUnmade;
        coefficientTuner_ = nullptr;
    }

    const InputPort& pitch = input(1);
    if (isInFeedback())
    {
        silentFrames_ = 0;
        control_ = filter_control::controlFor(pitch);
        return true;
    }
    bool counting = false;
    if (input(0).isSilent())
    {
        if (silentFrames_ > kSilenceFrames)
            out.markSilent();
        if (silentFrames_ <= kSilenceFrames)
        {
            silentFrames_ += stream().getSubBlockLength();
            counting = true;
        }
    }
    else
    {
        silentFrames_ = 0;
    }
    control_ = section_ == Section::firstOrder ? filter_control::controlFor(pitch)
                                               : filter_control::controlFor(pitch, input(2));
    // Not while silence is being counted, nor with a sampled control, whose countdown starts
    // again in every sub-block.
    if (out.isSilent())
    {
        keepConfiguration();
        keepOutputs();
    }
    else if (!counting && control_ != Control::sampled)
    {
        keepConfiguration();
    }
    return true;
}

namespace
{

/// Bilinear transform of a one-pole at `hz`, without prewarping: the pole's
/// analogue frequency is clamped to half the rate. Recomputed only when the
/// angular frequency has moved by more than 4e-5.
template <typename Filter>
inline void firstOrderCoefficients(Filter& f, float hz, float rate, bool lowpass) noexcept
{
    const float w = hz > 0.0f ? kTwoPi * std::min(hz, rate * 0.5f) : 0.0f;
    if (!(std::fabs(w - f.previousW) > kPitchEpsilon))
        return;
    const float k = 2.0f * rate;
    const float n = 1.0f / (k + w);
    f.previousW = w;
    if (lowpass)
    {
        f.c0 = f.c1 = w * n;
        f.c2 = (k - w) * n;
    }
    else
    {
        f.c0 = k * n;
        f.c1 = -k * n;
        f.c2 = (k - w) * n;
    }
}

/// Zeros at radius min(r, 1) and angle 2 pi hz / rate, scaled so that the
/// gain is at most 1.
template <typename Filter>
inline void twoZeroCoefficients(Filter& f, float hz, float r, float rate) noexcept
{
    const float omega =
        hz > kTwoZeroLowest ? kTwoPi * std::min(hz, kTwoZeroHighest * rate) : kOmegaAt20Hz;
    const float radius = std::min(r, 1.0f);
    float a1 = 0.0f;
    float a2 = 0.0f;
    if (r > 0.0f)
    {
        a1 = static_cast<float>(-2.0f * radius * std::cos(static_cast<double>(omega / rate)));
        a2 = radius * radius;
    }
    const float g = 1.0f / (std::fabs(a1) + 1.0f + a2);
    f.c0 = g;
    f.c1 = a1 * g;
    f.c2 = a2 * g;
}

/// The first-order section over `frames` frames with coefficients that stay: y = ((c0 * in +
/// c1 * s1) + c2 * s2) + 1e-8 as frame by frame, in = x + 1e-8, but in two passes: the input
/// terms, which vectorise, into `out`, then the recursion.
template <typename X, typename Filter>
inline void firstOrderRun(const X& x, float* __restrict out, int frames, Filter& f) noexcept
{
    if (frames <= 0)
        return;
    const float c0 = f.c0;
    const float c1 = f.c1;
    const float c2 = f.c2;
    int start = 0;
#if defined(__SSE2__)
    if constexpr (X::varying)
    {
        // Four frames a turn; the input before each is the lane before, the first the last
        // input of the turn before.
        const __m128 guard = _mm_set1_ps(kDenormalGuard);
        const __m128 c0s = _mm_set1_ps(c0);
        const __m128 c1s = _mm_set1_ps(c1);
        __m128 carry = _mm_set1_ps(f.s1);
        for (; start + 4 <= frames; start += 4)
        {
            const __m128 in = _mm_add_ps(_mm_loadu_ps(x.data + start), guard);
            const __m128 before =
                _mm_move_ss(_mm_shuffle_ps(in, in, _MM_SHUFFLE(2, 1, 0, 0)), carry);
            _mm_storeu_ps(out + start, _mm_add_ps(_mm_mul_ps(c0s, in), _mm_mul_ps(c1s, before)));
            carry = _mm_shuffle_ps(in, in, _MM_SHUFFLE(3, 3, 3, 3));
        }
    }
#endif
    if (start == 0)
    {
        out[0] = c0 * (x[0] + kDenormalGuard) + c1 * f.s1;
        start = 1;
    }
    for (int i = start; i < frames; ++i)
        out[i] = c0 * (x[i] + kDenormalGuard) + c1 * (x[i - 1] + kDenormalGuard);
    float y = f.s2;
    for (int i = 0; i < frames; ++i)
    {
        y = out[i] + c2 * y + kDenormalGuard;
        out[i] = y;
    }
    f.s1 = x[frames - 1] + kDenormalGuard;
    f.s2 = y;
}

} // namespace

template <Control C, UGGenFilter::Section S, bool FromStart>
void UGGenFilter::run(int frames, float* __restrict out)
{
    withReaders(frames, readFrom<FromStart>(input(0)), readFrom<FromStart>(input(1)),
                readFrom<FromStart>(input(2)),
                [&](auto x, auto p, auto r)
                {
                    Filter f = filter_;
                    float pitch = pitch_;
                    float resonance = resonance_;
                    int countdown = countdown_;
                    const int period = controlPeriod_;
                    filter_control::SampledCursor sampled;
                    const float rate = rate_;
                    const bool lowpass = type_ == kLowpass;
                    const Tuner& tuner = *tuner_;
                    auto update = [&]
                    {
                        const float hz = tuner.toHz(pitch);
                        if constexpr (S == Section::firstOrder)
                            firstOrderCoefficients(f, hz, rate, lowpass);
                        else
                            twoZeroCoefficients(f, hz, resonance, rate);
                    };
                    auto take = [&](int i)
                    {
                        pitch = bounded(p[i], pitch);
                        if constexpr (S == Section::twoZero)
                            resonance = bounded(r[i], resonance);
                    };

                    if constexpr (C == Control::constant && S == Section::firstOrder)
                    {
                        // The same pitch with the same tuner gives the same coefficients.
                        take(0);
                        if (pitch != coefficientPitch_ || tuner_ != coefficientTuner_)
                        {
                            update();
                            coefficientPitch_ = pitch;
                            coefficientTuner_ = tuner_;
                        }
                        firstOrderRun(x, out, frames, f);
                        filter_ = f;
                        pitch_ = pitch;
                        return;
                    }
                    else if constexpr (C == Control::constant)
                    {
                        take(0);
                        update();
                    }
                    // Coefficients made here are not those of a constant pitch.
                    coefficientTuner_ = nullptr;
                    for (int i = 0; i < frames; ++i)
                    {
                        if constexpr (C == Control::varying)
                        {
                            pitch = filter_control::slew(pitch, bounded(p[i], pitch));
                            if constexpr (S == Section::twoZero)
                                resonance =
                                    filter_control::smooth(resonance, bounded(r[i], resonance));
                            update();
                        }
                        else if constexpr (C == Control::sampled)
                        {
                            filter_control::sampleEveryPeriod(countdown, period,
                                                              [&]
                                                              {
                                                                  take(sampled.at);
                                                                  update();
                                                                  sampled.advance(period, frames);
                                                              });
                        }
                        const float in = x[i] + kDenormalGuard;
                        const float y = f.c0 * in + f.c1 * f.s1 + f.c2 * f.s2 + kDenormalGuard;
                        if constexpr (S == Section::firstOrder)
                        {
                            f.s1 = in;
                            f.s2 = y;
                        }
                        else
                        {
                            f.s2 = f.s1;
                            f.s1 = in;
                        }
                        out[i] = y;
                    }

                    filter_ = f;
                    pitch_ = pitch;
                    resonance_ = resonance;
                    countdown_ = countdown;
                });
}

template <Control C, bool FromStart> void UGGenFilter::runSection(int frames, float* out)
{
    if (section_ == Section::firstOrder)
        run<C, Section::firstOrder, FromStart>(frames, out);
    else
        run<C, Section::twoZero, FromStart>(frames, out);
}

void UGGenFilter::render(int frames)
{
    // The common case on its own, before the general routine's set-up: a first-order section
    // whose constant pitch has its coefficients made already, which were finite then.
    if (control_ == Control::constant && section_ == Section::firstOrder &&
        tuner_ == coefficientTuner_ && !output(0).isSilent() && !input(0).isConstant())
    {
        const float pitch = bounded(*input(1).start(), pitch_);
        if (pitch == coefficientPitch_)
        {
            firstOrderRun(VaryingReader{input(0).start()}, output(0).buffer(), frames, filter_);
            pitch_ = pitch;
            if (!std::isfinite(filter_.s1) || !std::isfinite(filter_.s2))
                recoverIfNotFinite();
            return;
        }
    }
    renderAny(frames);
}

[[gnu::flatten]] void UGGenFilter::renderAny(int frames)
{
    OutputPort& out = output(0);
    if (out.isSilent())
        return;
    float* to = out.takeFromStart(frames);
    switch (control_)
    {
    case Control::varying:
        runSection<Control::varying, true>(frames, to);
        break;
    case Control::sampled:
        runSection<Control::sampled, true>(frames, to);
        break;
    default:
        runSection<Control::constant, true>(frames, to);
        break;
    }
    recoverIfNotFinite();
}

void UGGenFilter::renderOneFrame()
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    float* to = out.take(1);
    switch (control_)
    {
    case Control::varying:
        runSection<Control::varying, false>(1, to);
        break;
    case Control::sampled:
        runSection<Control::sampled, false>(1, to);
        break;
    case Control::constant:
        // One slew step on the first frame, then these coefficients until
        // the next sub-block.
        runSection<Control::varying, false>(1, to);
        control_ = Control::fixed;
        break;
    default:
        runSection<Control::fixed, false>(1, to);
        break;
    }
    recoverIfNotFinite();
}

void UGGenFilter::recoverIfNotFinite() noexcept
{
    const Filter& f = filter_;
    if (std::isfinite(f.s1) && std::isfinite(f.s2) && std::isfinite(f.c0) && std::isfinite(f.c1) &&
        std::isfinite(f.c2))
        return;
    clearFilter();
    // Frame by frame, the next frame makes coefficients again.
    if (control_ == Control::fixed)
        control_ = Control::constant;
}

} // namespace norl
