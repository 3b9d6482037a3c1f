#include "norl/module/norl_module_superosc.h"

#include "norl/voice/norl_audiostream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace norl
{
namespace
{

using Wave = UGSuperOsc::Wave;
using State = UGSuperOsc::State;
using Tables = BandLimitedTables;

constexpr float kNoSync = 1e-20f;      ///< sync frames below this carry no sync
constexpr float kMinIncrement = 1e-5f; ///< cycles per frame
constexpr float kMaxIncrement = 0.5f;
constexpr int kPitchRun = 24; ///< frames per pitch sample when not varying
constexpr int kLatency = 4;   ///< frames from a plain value to the output
constexpr float kPoints = static_cast<float>(Tables::kPointsPerFrame);

Wave waveOf(std::int32_t code) noexcept
{
    switch (code)
    {
    case 0:
        return Wave::saw;
    case 2:
        return Wave::pulse;
    case 3:
        return Wave::triangle;
    default:
        return Wave::sine;
    }
}

/// sin(2 pi phase) within 1.8e-5, for a phase in [0, 1).
float sine(float phase) noexcept
{
    const float shifted = phase <= 0.5f ? phase + 0.5f : phase - 0.5f;
    const float u = shifted - 0.5f;
    const float a = std::fabs(u);
    return u * (a - 0.5f) * (a - 0.924933f) * (a + 0.424933f) * (a * a + 1.05802f * a + 0.436501f) *
           (a * a - 2.05802f * a + 1.21551f) * 60.2522f;
}

/// The triangle's corner phase for an increment: 0.5 for every increment
/// the oscillator allows; the slopes 1 / corner and 1 / (1 - corner) then
/// give the corrections' scale of 4 per unit increment.
float triangleCorner(float increment) noexcept
{
    return increment >= 0.5f ? increment : std::min(0.5f, 1.0f - increment);
}

/// The falling edge's phase for a pulse width: a width outside
/// [increment, 1 - increment] is reflected back at the bounds as often as
/// needed. Widths that are not finite, or so far out that a float can no
/// longer count the reflections, give the middle of the range.
float foldWidth(float width, float increment) noexcept
{
    const float lo = increment;
    const float hi = 1.0f - increment;
    if (width >= lo && width <= hi)
        return width;
    const float range = hi - lo;
    if (!(range > 0.0f))
        return lo; // increment 0.5: the range is the single point 0.5
    const float d = width - lo;
    const float quotient = std::trunc(d / range);
    if (!(std::fabs(quotient) < 8388608.0f))
        return 0.5f;
    const auto n = static_cast<std::int32_t>(quotient);
    float m = d - static_cast<float>(n) * range;
    if (d * range < 0.0f)
        m += range;
    const bool odd = (n & 1) != 0;
    const float folded = width < lo ? (odd ? lo + m : hi - m) : (odd ? hi - m : lo + m);
    return std::clamp(folded, lo, hi);
}

void updatePitch(State& state, float pitch, const Tuner* tuner, float sampleRate) noexcept
{
    const float difference = std::fabs(pitch - state.previousPitch);
    if (!(difference > kPitchEpsilon) && !std::isnan(difference))
        return;
    state.previousPitch = pitch;
    const float hz = tuner != nullptr ? tuner->toHz(pitch) : 0.0f;
    const float f = sampleRate > 0.0f ? hz / sampleRate : 0.0f;
    state.increment =
        !(f > kMinIncrement) ? kMinIncrement : (f >= kMaxIncrement ? kMaxIncrement : f);
}

/// The oscillator at work inside one routine call: its state in a local,
/// the ring it queues corrections into and the tables they come from.
struct Voice
{
    State s;
    float* __restrict ring;
    const Tables& tables;

    /// The table column for a discontinuity `q` points before the current
    /// frame's instant (q = 64 x): the point within the frame and the
    /// fraction between it and the next. Whole frames in q drop out.
    static void split(float q, int& point, float& fraction) noexcept
    {
        point = 0;
        fraction = 0.0f;
        if (!(q > 0.0f) || !(q < 1e30f))
            return;
        const float whole = std::floor(q);
        fraction = q - whole;
        point = static_cast<int>(std::fmod(whole, kPoints));
    }

    void stepAtPoint(float q, float height) noexcept
    {
        int k;
        float f;
        split(q, k, f);
        float* __restrict at = ring + s.position;
        for (int j = 0; j < Tables::kFrames; ++j, k += Tables::kPointsPerFrame)
        {
            const Tables::StepPoint point = tables.step[k];
            at[j] += height * (point.value + f * point.slope);
        }
    }

    void rampAtPoint(float q, float slopeChange) noexcept
    {
        int k;
        float f;
        split(q, k, f);
        float* __restrict at = ring + s.position;
        for (int j = 0; j < Tables::kFrames; ++j, k += Tables::kPointsPerFrame)
            at[j] += slopeChange * (tables.ramp[k] + f * (tables.ramp[k + 1] - tables.ramp[k]));
    }

    /// A step of `height` x frames before the current frame's instant.
    void step(float x, float height) noexcept { stepAtPoint(x * kPoints, height); }
    /// A change of slope, per frame, x frames before the current instant.
    void ramp(float x, float slopeChange) noexcept { rampAtPoint(x * kPoints, slopeChange); }

    /// Queues the frame's plain value behind its corrections and returns
    /// the frame's output.
    float emit(float plain) noexcept
    {
        ring[s.position + kLatency] += plain;
        const float out = 2.0f * ring[s.position];
        if (++s.position == UGSuperOsc::kRingPositions)
        {
            constexpr int spill = Tables::kFrames;
            std::memcpy(ring, ring + UGSuperOsc::kRingPositions, spill * sizeof(float));
            std::fill(ring + spill, ring + UGSuperOsc::kRingSize, 0.0f);
            s.position = 0;
        }
        return out;
    }
};

// The waveform rules. Each is written once; the routines differ only in
// where the pitch is sampled, whether a sync input is read and how the
// restart is reached.

template <Wave W> void restart(Voice& v, float width) noexcept
{
    State& s = v.s;
    const float inc = s.increment;
    if constexpr (W == Wave::saw)
    {
        s.phase = 0.5f - inc;
        v.rampAtPoint((0.5f - inc) * kPoints / inc, -inc);
    }
    else if constexpr (W == Wave::sine)
    {
        s.phase = 0.0f;
    }
    else if constexpr (W == Wave::triangle)
    {
        s.phase = 0.25f - inc;
        v.ramp(0.0f, 2.0f * inc);
        s.secondSegment = false;
        s.corner = triangleCorner(inc);
    }
    else
    {
        s.corner = foldWidth(width, inc);
        v.step(0.0f, 0.5f);
        s.phase = -inc;
        s.level = 0.5f;
        s.secondSegment = false;
    }
}

/// The triangle's corner or the pulse's falling edge, once `phase` has
/// reached it, at its own distance from the current instant plus `back`
/// frames. The pulse reads its next edge from this frame's width.
template <Wave W> void passEdge(Voice& v, float phase, float back, float width) noexcept
{
    State& s = v.s;
    if constexpr (W == Wave::triangle || W == Wave::pulse)
    {
        if (s.secondSegment || phase < s.corner)
            return;
        const float inc = s.increment;
        if constexpr (W == Wave::triangle)
        {
            v.ramp((phase - s.corner) / inc + back, -4.0f * inc);
            s.corner = triangleCorner(inc);
        }
        else
        {
            v.step((phase - s.corner) / inc + back, -1.0f);
            s.level = -0.5f;
            s.corner = foldWidth(width, inc);
        }
        s.secondSegment = true;
    }
}

/// Corrects the corner, edge and wrap that `phase` has reached, each at its
/// own distance from the current instant plus `back` frames, and a corner
/// or edge passed again after the wrap. Returns whether the phase wrapped.
template <Wave W> bool passCorners(Voice& v, float& phase, float back, float width) noexcept
{
    State& s = v.s;
    const float inc = s.increment;
    passEdge<W>(v, phase, back, width);
    if (phase < 1.0f)
        return false;
    phase -= 1.0f;
    if constexpr (W == Wave::saw)
    {
        v.step(phase / inc + back, 1.0f);
    }
    else if constexpr (W == Wave::triangle)
    {
        v.ramp(phase / inc + back, 4.0f * inc);
        s.secondSegment = false;
        s.corner = triangleCorner(inc);
    }
    else if constexpr (W == Wave::pulse)
    {
        v.step(phase / inc + back, 1.0f);
        s.level = 0.5f;
        s.secondSegment = false;
        s.corner = foldWidth(width, inc);
    }
    passEdge<W>(v, phase, back, width);
    return true;
}

/// Restarts the cycle at a sync instant `received` frames (plus 1e-20)
/// before the current one; the phase has already advanced over the frame.
template <Wave W> void hardSync(Voice& v, float received, float width) noexcept
{
    State& s = v.s;
    const float inc = s.increment;
    // Beyond a whole frame the value is no sync fraction; hold it at one.
    const float since = std::min(received - kNoSync, 1.0f);
    const float d = since * inc;
    const float back = d / inc;
    float phase = s.phase - d;
    passCorners<W>(v, phase, back, width);
    if constexpr (W == Wave::saw)
    {
        v.step(back, phase);
    }
    else if constexpr (W == Wave::triangle)
    {
        const float value = s.secondSegment ? 1.5f - 2.0f * phase : 2.0f * phase - 0.5f;
        v.step(back, -0.5f - value);
        if (s.secondSegment)
            v.ramp(back, 4.0f * inc);
        s.secondSegment = false;
    }
    else if constexpr (W == Wave::pulse)
    {
        if (s.secondSegment)
        {
            v.step(back, 1.0f);
            s.corner = foldWidth(width, inc);
        }
        s.level = 0.5f;
        s.secondSegment = false;
    }
    s.phase = d;
    passCorners<W>(v, s.phase, 0.0f, width);
}

/// One frame: advance, discontinuities, output. Writes the sync output.
template <Wave W, bool sync>
float frame(Voice& v, float received, float width, float& syncOut) noexcept
{
    State& s = v.s;
    const float sineValue = W == Wave::sine ? sine(s.phase) : 0.0f;
    s.phase += s.increment;
    syncOut = 0.0f;
    if (sync && received >= kNoSync)
    {
        hardSync<W>(v, received, width);
        syncOut = received;
    }
    else if (passCorners<W>(v, s.phase, 0.0f, width))
    {
        syncOut = s.phase / s.increment + kNoSync;
    }

    if constexpr (W == Wave::sine)
        return sineValue;
    else if constexpr (W == Wave::saw)
        return v.emit(0.5f - s.phase);
    else if constexpr (W == Wave::triangle)
        return v.emit(s.secondSegment ? 1.5f - 2.0f * s.phase : 2.0f * s.phase - 0.5f);
    else
        return v.emit(s.level);
}

} // namespace

UGSuperOsc::UGSuperOsc() : Module(3, 2), tables_(bandLimitedTables())
{
    setSampleRateFlag();
    chooseRoutines<Wave::saw>(false, false);
}

void UGSuperOsc::setSampleRate(float rate)
{
    restart_ = true;
    sampleRate_ = rate;
    state_.previousPitch = -9999.999f;
    state_.increment = 1e-6f;
}

void UGSuperOsc::handleEvent(const Event& event)
{
    if (event.type != kWaveform)
        return;
    waveform_ = event.intValue;
    restart_ = true;
}

template <UGSuperOsc::Wave W> void UGSuperOsc::chooseRoutines(bool pitchEveryFrame, bool sync)
{
    if (pitchEveryFrame)
        blockRoutine_ = sync ? &UGSuperOsc::renderBlock<W, true, true>
                             : &UGSuperOsc::renderBlock<W, true, false>;
    else
        blockRoutine_ = sync ? &UGSuperOsc::renderBlock<W, false, true>
                             : &UGSuperOsc::renderBlock<W, false, false>;
    if (restart_)
        frameRoutine_ = &UGSuperOsc::restartFrame<W>;
    else
        frameRoutine_ =
            sync ? &UGSuperOsc::renderFrame<W, true> : &UGSuperOsc::renderFrame<W, false>;
}

bool UGSuperOsc::configure()
{
    output(0).markVarying();
    const InputPort& pitch = input(0);
    pitchConstant_ = pitch.isConstant();
    const bool pitchEveryFrame = !pitch.isConstant() && pitch.isVarying();
    const bool sync = !input(1).isConstant();
    switch (waveOf(waveform_))
    {
    case Wave::saw:
        chooseRoutines<Wave::saw>(pitchEveryFrame, sync);
        break;
    case Wave::sine:
        chooseRoutines<Wave::sine>(pitchEveryFrame, sync);
        break;
    case Wave::pulse:
        chooseRoutines<Wave::pulse>(pitchEveryFrame, sync);
        break;
    case Wave::triangle:
        chooseRoutines<Wave::triangle>(pitchEveryFrame, sync);
        break;
    }
    return true;
}

void UGSuperOsc::render(int frames)
{
    (this->*blockRoutine_)(frames);
}

void UGSuperOsc::renderOneFrame()
{
    (this->*frameRoutine_)();
}

template <UGSuperOsc::Wave W, bool pitchEveryFrame, bool sync>
void UGSuperOsc::renderBlock(int frames)
{
    if (frames <= 0)
        return;
    const Tuner* tuner = stream().getTuner();
    InputPort& pitchIn = input(0);
    const int pitchStride = pitchIn.stride();
    const float* __restrict pitch = pitchIn.take(frames);
    const float* __restrict received = sync ? input(1).take(frames) : nullptr;
    InputPort& widthIn = input(2);
    const int widthStride = widthIn.stride();
    const float* __restrict width = W == Wave::pulse ? widthIn.take(frames) : nullptr;
    float* __restrict out = output(0).take(frames);
    float* __restrict syncOut = output(1).take(frames);

    Voice v{state_, ring_.data(), tables_};
    // The restart sees frame 0's pitch, so that it starts the cycle at the
    // increment it will play.
    updatePitch(v.s, pitch[0], tuner, sampleRate_);
    if (restart_)
    {
        restart<W>(v, W == Wave::pulse ? width[0] : 0.0f);
        restart_ = false;
    }
    const int run = pitchEveryFrame ? 1 : (pitchConstant_ ? frames : kPitchRun);
    for (int start = 0; start < frames; start += run)
    {
        updatePitch(v.s, pitch[start * pitchStride], tuner, sampleRate_);
        const int end = std::min(frames, start + run);
        for (int i = start; i < end; ++i)
        {
            const float s = sync ? received[i] : 0.0f;
            const float w = W == Wave::pulse ? width[i * widthStride] : 0.0f;
            out[i] = frame<W, sync>(v, s, w, syncOut[i]);
        }
    }
    state_ = v.s;
}

template <UGSuperOsc::Wave W, bool sync> void UGSuperOsc::renderFrame()
{
    Voice v{state_, ring_.data(), tables_};
    updatePitch(v.s, input(0).next(), stream().getTuner(), sampleRate_);
    const float s = sync ? input(1).next() : 0.0f;
    const float w = W == Wave::pulse ? input(2).next() : 0.0f;
    float syncOut = 0.0f;
    const float value = frame<W, sync>(v, s, w, syncOut);
    output(0).write(value);
    output(1).write(syncOut);
    state_ = v.s;
}

template <UGSuperOsc::Wave W> void UGSuperOsc::restartFrame()
{
    Voice v{state_, ring_.data(), tables_};
    updatePitch(v.s, input(0).value(), stream().getTuner(), sampleRate_);
    restart<W>(v, W == Wave::pulse ? input(2).value() : 0.0f);
    state_ = v.s;
    restart_ = false;
    frameRoutine_ = input(1).isConstant() ? &UGSuperOsc::renderFrame<W, false>
                                          : &UGSuperOsc::renderFrame<W, true>;
    (this->*frameRoutine_)();
}

} // namespace norl
