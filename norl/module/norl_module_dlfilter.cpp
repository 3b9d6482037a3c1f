/*
 * Filters a signal through two second-order sections in series, with coefficients blended from
 * tables by cutoff and resonance. configure picks a control mode, which says how often pitch and
 * resonance are read, and render or renderOneFrame turns that mode and the tap into template
 * arguments of run, so the frame loop branches on neither. run works on copies of the
 * coefficients, section states, pitch and countdown and stores them back, which lets
 * frame-by-frame calls continue where the last one stopped. Rendering also asks the next
 * beginBlock to check the states.
 */
#include "norl/module/norl_module_dlfilter.h"

#include "norl/module/norl_readers.h"
#include "norl/voice/norl_audiostream.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace norl
{

namespace
{

using filter_control::bounded;
using filter_control::Control;

/// Sub-block frames of silent input after which the output goes silent.
constexpr int kSilenceFrames = 256;
constexpr float kLowestResonance = 1e-5f;
// Staying below 1 keeps the row index at 9 (0.98 x 10 = 9.8), so the blend always has a next row
// to read.
constexpr float kHighestResonance = 0.98f;
constexpr float kGain = 0.24f;

enum : std::int32_t
{
    kLowpass = 0,
    kHighpass = 1,
    kBandpass = 2,
};

// Coefficient tables: row = tenth of resonance, column = tenth of the
// normalised cutoff. Each table ends with one spare entry: at the last
// column the blend reads one entry past its row with weight 0.
constexpr int kRows = 11;
constexpr int kColumns = 11;
using Table = std::array<float, kRows * kColumns + 1>;

// Columns 0 to 3 of the first section's tables; columns 4 to 10 repeat column 3.
constexpr float kF1Head[kRows][4] = {
    {8.64332e-07f, 0.623991f, 1.06477f, 1.49471f}, {9.04931e-07f, 0.649094f, 1.11035f, 1.4997f},
    {9.34387e-07f, 0.667118f, 1.14335f, 1.50303f}, {9.58146e-07f, 0.681559f, 1.17049f, 1.50555f},
    {9.78497e-07f, 0.693767f, 1.19351f, 1.5076f},  {9.96263e-07f, 0.704425f, 1.2138f, 1.50931f},
    {1.01213e-06f, 0.713933f, 1.23207f, 1.5108f},  {1.02661e-06f, 0.722549f, 1.24876f, 1.5121f},
    {1.0401e-06f, 0.730449f, 1.26419f, 1.51327f},  {1.05235e-06f, 0.73776f, 1.27857f, 1.51433f},
    {1.06389e-06f, 0.744575f, 1.29208f, 1.51529f},
};
constexpr float kQ1Head[kRows][4] = {
    {2.10723f, 1.42599f, 0.957935f, 0.511803f}, {2.0708f, 1.38287f, 0.903358f, 0.504583f},
    {2.04674f, 1.35348f, 0.864881f, 0.499791f}, {2.02863f, 1.33077f, 0.834366f, 0.496165f},
    {2.01375f, 1.31212f, 0.808731f, 0.493237f}, {2.00146f, 1.29621f, 0.786436f, 0.490778f},
    {1.99099f, 1.2823f, 0.76659f, 0.488656f},   {1.98168f, 1.26991f, 0.748625f, 0.48679f},
    {1.97309f, 1.25872f, 0.732158f, 0.485124f}, {1.96583f, 1.24851f, 0.716915f, 0.48362f},
    {1.95906f, 1.23911f, 0.702691f, 0.482248f},
};
constexpr float kF2Rows[kRows][kColumns] = {
    {7.06824e-08f, 0.0662842f, 0.125427f, 0.178981f, 0.228065f, 0.273515f, 0.31597f, 0.355935f,
     0.393812f, 0.429932f, 0.464569f},
    {1.3328e-07f, 0.126438f, 0.241295f, 0.346611f, 0.444058f, 0.535025f, 0.620671f, 0.701977f,
     0.779788f, 0.854838f, 0.927782f},
    {1.70226e-07f, 0.163039f, 0.313113f, 0.451931f, 0.581113f, 0.702143f, 0.816347f, 0.924899f,
     1.02883f, 1.12906f, 1.22638f},
    {1.97405e-07f, 0.191187f, 0.369067f, 0.534705f, 0.689368f, 0.834355f, 0.970899f, 1.10011f,
     1.22292f, 1.34011f, 1.45222f},
    {2.21271e-07f, 0.214647f, 0.416183f, 0.604836f, 0.781283f, 0.946391f, 1.10104f, 1.24599f,
     1.3818f, 1.50873f, 1.62666f},
    {2.40736e-07f, 0.235041f, 0.457496f, 0.666604f, 0.86224f, 1.0446f, 1.21395f, 1.37044f, 1.51397f,
     1.64399f, 1.75947f},
    {2.58096e-07f, 0.253243f, 0.494639f, 0.722313f, 0.935134f, 1.13239f, 1.31349f, 1.47776f,
     1.62419f, 1.75136f, 1.83095f},
    {2.73955e-07f, 0.269781f, 0.528606f, 0.773365f, 1.00173f, 1.21184f, 1.40205f, 1.57065f, 1.7157f,
     1.83488f, 1.85273f},
    {2.8856e-07f, 0.285005f, 0.560052f, 0.820688f, 1.06319f, 1.28434f, 1.48124f, 1.65106f, 1.79095f,
     1.8713f, 1.8713f},
    {3.01173e-07f, 0.299159f, 0.589437f, 0.86493f, 1.12033f, 1.35087f, 1.55223f, 1.72046f, 1.85199f,
     1.88742f, 1.88742f},
    {3.14164e-07f, 0.312422f, 0.617098f, 0.906569f, 1.17376f, 1.41216f, 1.61593f, 1.78009f,
     1.90061f, 1.90163f, 1.90163f},
};
constexpr float kQ2Rows[kRows][kColumns] = {
    {3.72695f, 3.50913f, 3.31597f, 3.14797f, 2.99968f, 2.86713f, 2.74736f, 2.63811f, 2.53763f,
     2.44451f, 2.35764f},
    {1.58194f, 1.5045f, 1.42924f, 1.3585f, 1.29157f, 1.2278f, 1.16659f, 1.10743f, 1.04983f,
     0.993356f, 0.937582f},
    {1.01237f, 0.968832f, 0.923551f, 0.877784f, 0.831739f, 0.785457f, 0.738864f, 0.6918f, 0.644041f,
     0.59531f, 0.545276f},
    {0.714533f, 0.684964f, 0.654597f, 0.621689f, 0.586718f, 0.549952f, 0.511499f, 0.471339f,
     0.429348f, 0.38532f, 0.338973f},
    {0.516692f, 0.499962f, 0.478721f, 0.454108f, 0.42664f, 0.396649f, 0.364312f, 0.329682f,
     0.292708f, 0.253263f, 0.211158f},
    {0.377156f, 0.36611f, 0.35109f, 0.332529f, 0.310889f, 0.286496f, 0.259553f, 0.230161f,
     0.198347f, 0.164083f, 0.127319f},
    {0.269839f, 0.262909f, 0.25243f, 0.238657f, 0.221961f, 0.202627f, 0.180863f, 0.15681f,
     0.130566f, 0.10221f, 0.0802068f},
    {0.183811f, 0.179857f, 0.172857f, 0.163098f, 0.150849f, 0.136341f, 0.119768f, 0.101294f,
     0.0810705f, 0.0592572f, 0.0553231f},
    {0.112874f, 0.110924f, 0.106691f, 0.100447f, 0.092364f, 0.0826068f, 0.0713364f, 0.0587118f,
     0.0448989f, 0.0343482f, 0.0343482f},
    {0.0532257f, 0.0523627f, 0.0503953f, 0.047335f, 0.0432618f, 0.0382668f, 0.0324507f, 0.0259239f,
     0.018808f, 0.0163041f, 0.0163041f},
    {0.201716f, 0.00169736f, 0.00163437f, 0.00153131f, 0.00139071f, 0.00121602f, 0.00101152f,
     0.000782193f, 0.00053365f, 0.000530969f, 0.000530969f},
};

// With column 3 repeated, the first section no longer follows the cutoff above a normalised 0.3,
// which is 7200 Hz at a rate of 48000; only the second section still does.
constexpr Table fromHeads(const float (&head)[kRows][4])
{
    Table t{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            t[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)] =
                head[r][std::min(c, 3)];
    return t;
}

constexpr Table fromRows(const float (&rows)[kRows][kColumns])
{
    // Zero-initialised, which also gives the spare last entry a defined value.
    Table t{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            t[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)] = rows[r][c];
    return t;
}

constexpr Table kF1 = fromHeads(kF1Head);
constexpr Table kQ1 = fromHeads(kQ1Head);
constexpr Table kF2 = fromRows(kF2Rows);
constexpr Table kQ2 = fromRows(kQ2Rows);

} // namespace

// Lowers the output as resonance rises, faster for the lowpass: at resonance 0.5 it gives 0.24 / 3
// = 0.08, and 0.24 / 2 = 0.12 for the other types.
float UGDLFilter::gainFor(float resonance) const noexcept
{
    const float k = type_ == kLowpass ? 4.0f : 2.0f;
    return kGain / (k * resonance + 1.0f);
}

void UGDLFilter::handleEvent(const Event& event)
{
    if (event.type != kFilterType)
        return;
    type_ = event.intValue;
    // A value outside these three keeps the current tap, and gainFor then uses the factor 2.
    if (type_ == kLowpass)
        tap_ = Tap::lowpass;
    else if (type_ == kHighpass)
        tap_ = Tap::highpass;
    else if (type_ == kBandpass)
        tap_ = Tap::bandpass;
    // The gain depends on the type: the coefficients in hand keep, it does not.
    if (coefficients_.made)
        coefficients_.g = gainFor(coefficients_.previousResonance);
}

// Clears only the memory of the two sections. Coefficients, pitch and the count of silent frames
// carry on.
void UGDLFilter::reset()
{
    sections_ = Sections{};
}

// The sections feed their states back, so one value that is not finite would stay in them for
// good. Checking once per host block, and only after a render, keeps that test out of the frame
// loop. Finite states are left alone.
void UGDLFilter::beginBlock()
{
    if (!checkStates_)
        return;
    for (float* state : {&sections_.in1, &sections_.in2, &sections_.lp1, &sections_.bp1,
                         &sections_.lp2, &sections_.bp2})
        if (!std::isfinite(*state))
            *state = 0.0f;
    checkStates_ = false;
}

bool UGDLFilter::configure()
{
    // run uses the tuner, control period and rate as stored here, so a configure has to come
    // before the first render.
    tuner_ = stream().getTuner();
    OutputPort& out = output(0);
    out.markVarying();
    countdown_ = 0;
    controlPeriod_ = stream().getControlPeriod();
    rate_ = stream().getSampleRate();
    // The negated test also catches a rate that is not a number, which would otherwise reach the
    // cutoff division.
    if (!(rate_ > 0.0f))
    {
        // Without a sample rate there is nothing to tune.
        out.markSilent();
        return true;
    }

    const InputPort& signal = input(0);
    const InputPort& pitch = input(1);
    const InputPort& resonance = input(2);
    if (isInFeedback())
    {
        // Inside a cycle silence is not counted, so a tail is never cut off there by the frame
        // limit.
        silentFrames_ = 0;
        // A constant signal selects the mode in which renderOneFrame writes 0 and leaves the
        // sections untouched.
        if (signal.isConstant())
            control_ = Control::zero;
        else if (resonance.isVarying() && !resonance.isConstant())
            control_ = Control::varying;
        else
            control_ = filter_control::controlFor(pitch);
        return true;
    }
    if (signal.isSilent())
    {
        // Tested before adding, so the tail gets more than 256 frames: with sub-blocks of 64 the
        // count reaches 320 in the fifth silent one, and the sixth is the first marked silent.
        if (silentFrames_ > kSilenceFrames)
            out.markSilent();
        // Counting stops once past the limit, so a long silence cannot overflow the counter.
        if (silentFrames_ <= kSilenceFrames)
            silentFrames_ += stream().getSubBlockLength();
    }
    else
    {
        silentFrames_ = 0;
    }
    control_ = filter_control::controlFor(pitch, resonance);
    return true;
}

namespace
{

/// Blends the four tables at the normalised cutoff 2 hz / rate and the
/// resonance; skipped while both stay within 4e-5 of the last ones used.
template <typename Coefficients, typename Gain>
inline void updateCoefficients(Coefficients& k, float hz, float resonance, float rate,
                               Gain&& gainFor) noexcept
{
    float fc = 2.0f * hz / rate;
    // A cutoff that is not a number fails the comparison and becomes 0; the resonance below falls
    // back to its lower limit in the same way. The table indices therefore stay in range for
    // whatever arrives.
    fc = fc > 0.0f ? std::min(fc, 1.0f) : 0.0f;
    const float res =
        resonance > kLowestResonance ? std::min(resonance, kHighestResonance) : kLowestResonance;
    // The comparison is with the values last used, not last seen, so a slow drift is not lost:
    // steps of 1e-5 add up and trigger an update after about five calls. The made flag forces the
    // first computation, when there is nothing to compare with.
    if (k.made && !(std::fabs(fc - k.previousCutoff) > kPitchEpsilon) &&
        !(std::fabs(res - k.previousResonance) > kPitchEpsilon))
        return;
    k.made = true;
    k.previousCutoff = fc;
    k.previousResonance = res;
    k.g = gainFor(res);

    // fc is in [0, 1] and res in [1e-5, 0.98]: ix <= 10, iy <= 9.
    const float x = fc * 10.0f;
    const int ix = static_cast<int>(x);
    const float fx = x - static_cast<float>(ix);
    const float y = res * 10.0f;
    const int iy = static_cast<int>(y);
    const float fy = y - static_cast<float>(iy);
    // For 12000 Hz at a rate of 48000 and resonance 0.25, fc is 0.5, so ix = 5 and fx = 0, while
    // iy = 2 and fy = 0.5. That makes i = 27, and f2 becomes the mean of entries 27 and 38:
    // (0.702143 + 0.834355) / 2 = 0.768249.
    const auto i = static_cast<std::size_t>(iy) * kColumns + static_cast<std::size_t>(ix);
    auto blend = [&](const Table& t)
    {
        // The furthest read is at fc = 1 and resonance 0.98: i is 109 and i + kColumns + 1 is 121,
        // the spare entry. In the last column of other rows, i + 1 is the first entry of the next
        // row, again with weight 0.
        return (1.0f - fx) * (1.0f - fy) * t[i] + fx * (1.0f - fy) * t[i + 1] +
               (1.0f - fx) * fy * t[i + kColumns] + fx * fy * t[i + kColumns + 1];
    };
    k.f1 = blend(kF1);
    k.q1 = blend(kQ1);
    k.f2 = blend(kF2);
    k.q2 = blend(kQ2);
}

} // namespace

template <Control C, UGDLFilter::Tap T> void UGDLFilter::run(int frames, float* __restrict out)
{
    withReaders(frames, input(0), input(1), input(2),
                [&](auto x, auto p, auto r)
                {
                    Coefficients k = coefficients_;
                    Sections s = sections_;
                    float pitch = pitch_;
                    int countdown = countdown_;
                    const int period = controlPeriod_;
                    filter_control::SampledCursor sampled;
                    const float rate = rate_;
                    const Tuner& tuner = *tuner_;
                    auto update = [&](float resonance)
                    {
                        updateCoefficients(k, tuner.toHz(pitch), resonance, rate,
                                           [this](float res) { return gainFor(res); });
                    };

                    if constexpr (C == Control::constant)
                    {
                        // One update from the first frame serves the whole call, and the pitch
                        // jumps to its new value without slewing.
                        pitch = bounded(p[0], pitch);
                        update(r[0]);
                    }
                    for (int i = 0; i < frames; ++i)
                    {
                        if constexpr (C == Control::varying)
                        {
                            // The pitch takes one slew step per frame from where the last frame
                            // left it, and the coefficients follow at once. updateCoefficients
                            // returns early when little has changed, which spares most of the cost
                            // of a slow sweep.
                            pitch = filter_control::slew(pitch, bounded(p[i], pitch));
                            update(r[i]);
                        }
                        else if constexpr (C == Control::sampled || C == Control::sampledSlewing)
                        {
                            // The countdown outlives the call through countdown_, so a control
                            // period can span many one-frame calls; the cursor into the controls
                            // is made anew in each call.
                            filter_control::sampleEveryPeriod(
                                countdown, period,
                                [&]
                                {
                                    const int at = sampled.at;
                                    if constexpr (C == Control::sampled)
                                        pitch = bounded(p[at], pitch);
                                    else
                                        pitch = filter_control::slew(pitch, bounded(p[at], pitch));
                                    update(r[at]);
                                    sampled.advance(period, frames);
                                });
                        }

                        const float in = x[i];
                        // Each section is fed the sum of the current and the previous input frame:
                        // a steady 1 gives 2, and a signal alternating between 1 and -1 cancels to
                        // 0.
                        const float u = in + s.in1;
                        s.in1 = in;
                        // The order matters: hp1 uses the states of the last frame, bp1 then takes
                        // the new hp1, and lp1 the new bp1. From cleared states with u = 1, and
                        // apart from the guard, this gives hp1 = 1, bp1 = f1 and lp1 = f1 x f1.
                        // Swapping the lines would change the feedback and with it the response
                        // the tables give.
                        const float hp1 = u - (k.q1 * s.bp1 + s.lp1) + kDenormalGuard;
                        s.bp1 = k.f1 * hp1 + s.bp1 + kDenormalGuard;
                        s.lp1 = k.f1 * s.bp1 + s.lp1;

                        // Both sections use the same tap, so a highpass is a highpass of a
                        // highpass, and likewise for the others.
                        float v = s.lp1;
                        if constexpr (T == Tap::highpass)
                            v = hp1;
                        else if constexpr (T == Tap::bandpass)
                            v = s.bp1;
                        const float w = v + s.in2;
                        // Stores the first section's output, not w, as the second section's
                        // previous input.
                        s.in2 = v;
                        const float hp2 = w - (k.q2 * s.bp2 + s.lp2);
                        s.bp2 = k.f2 * hp2 + s.bp2;
                        s.lp2 = k.f2 * s.bp2 + s.lp2;

                        float y = s.lp2;
                        if constexpr (T == Tap::highpass)
                            y = hp2;
                        else if constexpr (T == Tap::bandpass)
                            y = s.bp2;
                        // The gain is applied outside the recursion, so changing it scales the
                        // output without disturbing the states.
                        out[i] = y * k.g;
                    }

                    coefficients_ = k;
                    sections_ = s;
                    pitch_ = pitch;
                    countdown_ = countdown;
                });
}

template <Control C> void UGDLFilter::runTap(int frames, float* out)
{
    switch (tap_)
    {
    case Tap::lowpass:
        run<C, Tap::lowpass>(frames, out);
        break;
    case Tap::highpass:
        run<C, Tap::highpass>(frames, out);
        break;
    case Tap::bandpass:
        run<C, Tap::bandpass>(frames, out);
        break;
    }
}

void UGDLFilter::render(int frames)
{
    checkStates_ = true;
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        // The sections are not advanced while silent: they hold their states until the signal
        // returns or a reset clears them.
        out.skip();
        return;
    }
    float* to = out.take(frames);
    switch (control_)
    {
    case Control::varying:
        runTap<Control::varying>(frames, to);
        break;
    case Control::sampled:
        runTap<Control::sampled>(frames, to);
        break;
    default:
        runTap<Control::constant>(frames, to);
        break;
    }
}

void UGDLFilter::renderOneFrame()
{
    checkStates_ = true;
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
        runTap<Control::varying>(1, to);
        break;
    case Control::sampled:
        // Frame by frame, the sampled pitch moves by a slew step at each control period, where
        // render jumps straight to it.
        runTap<Control::sampledSlewing>(1, to);
        break;
    case Control::constant:
        // One slew step on the first frame, then these coefficients until
        // the next sub-block.
        runTap<Control::varying>(1, to);
        // Lasts until configure chooses a mode again, so the slew step is taken once per
        // configure.
        control_ = Control::fixed;
        break;
    case Control::zero:
        // Neither the inputs nor the sections are touched here, so the filter resumes later from
        // the states it holds.
        to[0] = 0.0f;
        break;
    default:
        // This mode matches none of the control branches in run, so the frame is filtered with the
        // coefficients in hand and pitch and resonance have no effect.
        runTap<Control::fixed>(1, to);
        break;
    }
}

} // namespace norl
