/*
 * Computes an ensemble effect in 32-bit floats: the filtered input feeds two delay lines, twenty
 * modulated taps read them, the taps are widened in stereo pairs and summed, and a dry/wet mix and
 * a gain end the chain. The public class forwards to an engine that queues parameter changes by
 * frame and cuts each block into sub-blocks, so that a change lands on its exact frame. Inside a
 * sub-block the stages hand each other small signal views that borrow the engine's buffers and
 * mark silent or constant values. Voices 0 and 1 have to run first, because they write the lines
 * that the others read. Resets are only requested from outside and take place at the start of the
 * next block.
 */
#include "tests/model/ensemble_model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
// Without SSE this stays undefined and FlushDenormals below is an empty class, which leaves the
// filters' small offsets as the guard against denormals.
#define VELMORA_MODEL_HAS_MXCSR 1
#endif

namespace velmora::model
{
namespace
{

// The length of each Frames buffer, so a sub-block must never be longer.
constexpr int maxSubBlock = 256;
constexpr int voiceCount = 20;
constexpr int pairCount = voiceCount / 2;
constexpr int firstGatedVoice = 4; // voices 0..3 are always on and have no gate
// Sets the ring length, which has to hold the longest delay plus one sub-block, since a master
// writes its whole sub-block before the other taps read. The longest is voice 5: 97.41 ms plus a
// swing of 4.4 * 1.5 = 6.6 ms, about 104 ms. At 8000 Hz that is 832 + 256 = 1088 frames in a ring
// of 1120, so larger delays, depths or sub-blocks leave little room at low rates.
constexpr float maximumDelayMs = 140.0f;
// Added to the input and output of each filter step, so that a decaying feedback value settles
// near this size instead of sinking into denormals.
constexpr float denormalGuard = 1e-8f;
constexpr float twoPi = 6.2831855f;

// LFO rate (Hz), depth factor (ms per unit of "Detune") and delay term per voice.
struct VoiceSetting
{
    float lfoHz;
    float depthFactor;
    float delayTerm;
};

constexpr std::array<VoiceSetting, voiceCount> voiceSettings{{
    {0.8f, 5.7f, 10.243255f},    {0.175f, 3.53f, 6.739352f},  {4.25f, 0.32f, 2.336926f},
    {5.435f, 0.7f, 16.716024f},  {0.6f, 8.37f, 16.034151f},   {0.65f, 4.4f, 25.803133f},
    {6.05f, 1.9f, 11.622097f},   {7.365f, 1.69f, 6.990748f},  {0.2f, 4.1f, 8.371958f},
    {0.35f, 7.6f, 21.940447f},   {4.665f, 1.36f, 13.949379f}, {5.65f, 1.23f, 11.176135f},
    {1.05f, 5.24f, 10.093506f},  {0.465f, 4.25f, 8.341126f},  {7.575f, 0.17f, 3.6998134f},
    {8.865f, 0.25f, 15.006723f}, {0.75f, 7.8f, 25.187325f},   {0.5f, 9.21f, 19.767794f},
    {5.3625f, 0.5f, 3.0324056f}, {7.45f, 0.41f, 17.375296f},
}};

// Width factor of the stereo pair k (voices 2k and 2k+1) per unit of "Stereo".
constexpr std::array<float, pairCount> widthFactors{1.0f,   0.5f,   0.75f,  0.25f,  0.875f,
                                                    0.125f, 0.625f, 0.375f, 0.666f, 0.333f};

// ----------------------------------------------------------------------------------------------
// Parameter curves.

enum class Curve
{
    linear,
    squared,
    cubed,
    steps
};

struct Scaling
{
    Curve curve;
    float minimum;
    float maximum;
};

// Indexed by parameter number, so the order has to match the parameter constants that apply()
// switches on. Neither detune nor volume reaches 0: their lowest values are 0.15 and a gain of
// 0.01.
constexpr std::array<Scaling, EnsembleModel::parameterCount> scalings{{
    {Curve::linear, -1.0f, 1.25f}, // highpass: filter pitch
    {Curve::linear, -1.0f, 1.25f}, // lowpass: filter pitch
    {Curve::steps, 0.0f, 4.0f},    // voices: 4, 8, 12, 16, 20
    {Curve::squared, 0.15f, 1.5f}, // detune
    {Curve::squared, 0.0f, 10.0f}, // stereo
    {Curve::linear, 0.0f, 1.0f},   // mix
    {Curve::cubed, 0.01f, 2.0f},   // volume: gain
}};

int stepOf(const Scaling& scaling, float x)
{
    const int last = static_cast<int>(scaling.maximum);
    return std::min(static_cast<int>(static_cast<float>(1 + last) * x), last);
}

// Expects x in 0..1 and does not clamp it. A volume of 0.5 gives 0.01 + 0.125 * 1.99 = 0.25875, a
// detune of 0.5 gives 0.15 + 0.25 * 1.35 = 0.4875.
float curveValue(const Scaling& s, float x)
{
    switch (s.curve)
    {
    case Curve::linear:
        return s.minimum + x * (s.maximum - s.minimum);
    case Curve::squared:
        return s.minimum + x * x * (s.maximum - s.minimum);
    case Curve::cubed:
        return s.minimum + x * x * x * (s.maximum - s.minimum);
    case Curve::steps:
        return static_cast<float>(stepOf(s, x));
    }
    return 0.0f;
}

// ----------------------------------------------------------------------------------------------
// Pitch to Hz: 440 * 2^(16/3 p - 5/12), with the engine's fast power of two (integer part through
// the float mantissa, a cubic for the fraction).
float pitchToHz(float pitch)
{
    // The exponent to raise two to. The filter range of -1 to 1.25 gives -5.75 to 6.25, about 8.2
    // Hz to 33.5 kHz.
    const float x = pitch * 5.3333335f - 0.41666666f;
    // At this magnitude a float has no fraction bits left, so the sum is rounded to an integer,
    // and the difference of the two bit patterns is that integer. Taking off 0.5 first makes the
    // rounding go down, which keeps f between 0 and 1. Pitch 0 gives x = -0.4167, whole = -1 and f
    // = 0.5833.
    const float shifted = (x - 0.5f) + 12582912.0f;
    const auto whole = static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(shifted) -
                                                 std::bit_cast<std::uint32_t>(12582912.0f));
    const float f = x - static_cast<float>(whole);
    const float q = ((0.079440236f * f + 0.22449434f) * f + 0.69606566f) * f + 1.0f;
    // Adding whole to the exponent field multiplies q by 2^whole. Unsigned wrap-around makes this
    // work for negative values too: for pitch 0, q = 1.498 is halved to 0.749, which gives about
    // 329.6 Hz.
    const std::uint32_t bits =
        (static_cast<std::uint32_t>(whole) << 23) + std::bit_cast<std::uint32_t>(q);
    return std::bit_cast<float>(bits) * 440.0f;
}

// ----------------------------------------------------------------------------------------------
// A signal for one sub-block, as its reader sees it: silent (reads 0), constant (one value) or
// one value per frame.

enum class Shape
{
    silent,
    constant,
    frames
};

struct Signal
{
    Shape shape = Shape::silent;
    float value = 0.0f;            // the constant; 0 when silent
    // Borrowed, not owned: it is good until the buffer behind it is rendered again, in practice
    // for the current sub-block.
    const float* frames = nullptr; // when shape is frames

    bool silent() const { return shape == Shape::silent; }
    bool perFrame() const { return shape == Shape::frames; }
    float first() const { return perFrame() ? frames[0] : value; }
    // Silent signals read 0 through value, so callers may use this without looking at the shape.
    float at(int i) const { return perFrame() ? frames[i] : value; }

    static Signal none() { return {}; }
    static Signal of(float v) { return {Shape::constant, v, nullptr}; }
    static Signal of(const float* f) { return {Shape::frames, 0.0f, f}; }
};

using Frames = std::array<float, maxSubBlock>;

// ----------------------------------------------------------------------------------------------
// Smoothed control value: moves linearly to its target over the rise or fall time. It is
// constant while it holds (silent when the target is within 1e-6 of 0) and jumps to its target
// on its first render and on the first render after a reset.
class Ramp
{
public:
    void setTimes(float riseMs, float fallMs)
    {
        riseMs_ = riseMs;
        fallMs_ = fallMs;
        retarget();
    }

    void setTarget(float target)
    {
        target_ = target;
        retarget();
    }

    // The jump is left to the next render, so a target set between the reset and that render is
    // also taken at once, without a ramp.
    void reset() { resetPending_ = true; }

    Signal render(float rate, int frames)
    {
        // Once per sub-block: the shape and the increment.
        Shape shape = Shape::frames;
        // While holding, current_ already equals target_, so this assignment matters for a pending
        // reset, which skips the ramp whatever the state was.
        if (state_ == State::holding || resetPending_)
        {
            current_ = target_;
            shape = std::fabs(target_) <= 1e-6f ? Shape::silent : Shape::constant;
        }
        const float time = target_ > current_ ? riseMs_ : fallMs_;
        // The step is the whole distance over the time in frames: from 0 to 1 in 35 ms at 48000 Hz
        // takes 1680 frames of 1/1680. delta_ is fixed when the target is set, so the steps stay
        // equal across sub-blocks. A time of about 0 covers the distance in one step.
        increment_ = std::fabs(time) > 1e-6f ? delta_ / (time * rate / 1000.0f) : delta_;

        if (resetPending_)
        {
            current_ = target_;
            state_ = State::holding;
            resetPending_ = false;
        }
        if (shape == Shape::silent)
            return Signal::none();
        if (shape == Shape::constant)
            return Signal::of(current_);

        // Each frame is stored before the value moves, so a ramp's first frame still has the old
        // value. A ramp that arrives midway fills the rest with the target and reports a constant
        // from the next sub-block on.
        for (int i = 0; i < frames; ++i)
        {
            frames_[static_cast<std::size_t>(i)] = current_;
            if (state_ == State::rising)
            {
                current_ += increment_;
                if (current_ >= target_)
                    settle();
            }
            else if (state_ == State::falling)
            {
                current_ += increment_;
                if (current_ <= target_)
                    settle();
            }
        }
        return Signal::of(frames_.data());
    }

private:
    enum class State
    {
        holding,
        rising,
        falling
    };

    void retarget()
    {
        // A new target during a ramp starts from the value reached so far and takes the full time
        // again for what is left.
        state_ = target_ > current_   ? State::rising
                 : target_ < current_ ? State::falling
                                      : State::holding;
        delta_ = target_ - current_;
    }

    void settle()
    {
        // Lands exactly on the target, removing the overshoot of the last step and the rounding
        // error of the additions.
        current_ = target_;
        increment_ = 0.0f;
        state_ = State::holding;
    }

    float riseMs_ = 1.0f;
    float fallMs_ = 1.0f;
    float target_ = 0.0f;
    float delta_ = 0.0f;
    float increment_ = 0.0f;
    float current_ = 0.0f;
    State state_ = State::holding;
    bool resetPending_ = true;
    Frames frames_{};
};

// ----------------------------------------------------------------------------------------------
// First-order low-pass or high-pass (bilinear one-pole) under a pitch. A pitch that holds sets the
// coefficients once per sub-block; a moving one is sampled every control period. Coefficients
// change only when the angular frequency moves by more than 4e-5, or when the sample rate is no
// longer the one they were made for: the plug-in remakes them for a new rate, so that a steady
// cutoff stays where it was (the frequency test alone would keep the old rate's coefficients).
class OnePole
{
public:
    explicit OnePole(bool highpass) : highpass_(highpass) {}

    void reset()
    {
        c0_ = c1_ = c2_ = s1_ = s2_ = 0.0f;
        // No angular frequency is negative, so this value makes the next setFrequency() compute
        // the coefficients.
        previousW_ = -1000.0f;
    }

    void run(const float* in, float* out, int frames, const Signal& pitch, float rate,
             int controlPeriod)
    {
        if (rate != madeForRate_)
        {
            madeForRate_ = rate;
            previousW_ = -1000.0f;
        }
        if (!pitch.perFrame())
        {
            setFrequency(pitchToHz(pitch.first()), rate);
            for (int i = 0; i < frames; ++i)
                out[i] = tick(in[i]);
            return;
        }
        // The countdown restarts at the control period when it was 0 before this frame's
        // decrement; each update reads the pitch one control period further on.
        int countdown = 0;
        int cursor = 0;
        for (int i = 0; i < frames; ++i)
        {
            if (countdown-- == 0)
            {
                countdown = controlPeriod;
                // The first frame of a sub-block always updates, because the countdown is local.
                // With a control period of 19 the updates fall on frames 0, 20 and 40 and read the
                // pitch at 0, 19 and 38, so the cursor never runs ahead of the frame being
                // computed.
                setFrequency(pitchToHz(pitch.frames[cursor]), rate);
                if (frames - i >= controlPeriod)
                    cursor += controlPeriod;
            }
            out[i] = tick(in[i]);
        }
    }

private:
    void setFrequency(float hz, float rate)
    {
        // The cutoff is held at half the sample rate, which the top of the pitch range exceeds at
        // common rates: 33.5 kHz becomes 24 kHz at 48000 Hz.
        const float w = hz <= 0.0f ? 0.0f : twoPi * std::min(hz, rate * 0.5f);
        // Written as a negated test so that a NaN frequency keeps the old coefficients as well.
        if (!(std::fabs(w - previousW_) > 4e-5f))
            return;
        const float k = 2.0f * rate;
        const float n = 1.0f / (k + w);
        previousW_ = w;
        // Both kinds share the feedback term c2_. The high-pass weights cancel, which blocks a
        // constant input; the low-pass weights add up to 2wn, which equals 1 - c2_, so a constant
        // passes with gain 1.
        if (highpass_)
        {
            c0_ = k * n;
            c1_ = -k * n;
        }
        else
        {
            c0_ = w * n;
            c1_ = w * n;
        }
        c2_ = (k - w) * n;
    }

    float tick(float input)
    {
        // The filter's state keeps the offset values, so the guard also circulates through the
        // feedback.
        const float x = input + denormalGuard;
        const float y = c0_ * x + c1_ * s1_ + c2_ * s2_ + denormalGuard;
        s1_ = x;
        s2_ = y;
        return y;
    }

    bool highpass_;
    float c0_ = 0.0f;
    float c1_ = 0.0f;
    float c2_ = 0.0f;
    float s1_ = 0.0f;
    float s2_ = 0.0f;
    float previousW_ = -1000.0f;
    float madeForRate_ = 0.0f; // kept by a reset
};

// ----------------------------------------------------------------------------------------------
// LFO phase in 32-bit floats, from a constant rate in Hz.
class Phasor
{
public:
    void setSampleRate(float rate)
    {
        reciprocal_ = 1.0f / rate;
        // Forces a new increment at the next render even when the LFO rate in Hz is unchanged. The
        // phase is left alone, so the LFO goes on from where it was.
        previousHz_ = -100.0f;
    }

    void render(float hz, float* out, int frames)
    {
        const float difference = std::fabs(previousHz_ - hz);
        if (!(difference <= 4e-5f))
        {
            previousHz_ = hz;
            // At most half a cycle per frame, so one subtraction is enough to bring the phase back
            // below 1.
            increment_ = std::min(std::fabs(hz * reciprocal_), 0.5f);
        }
        // Taken when the whole sub-block fits before the next wrap. An increment of 0 ends up here
        // too, as the phase is below 1, so the division further down never sees it.
        if (static_cast<float>(frames) * increment_ + phase_ < 1.0f)
        {
            for (int i = 0; i < frames; ++i)
            {
                out[i] = phase_;
                phase_ += increment_;
            }
            // The repeated additions may round up to 1 although the test above said otherwise.
            if (phase_ >= 1.0f)
                phase_ -= 1.0f;
            return;
        }
        // Runs between wraps, each frame computed from the run's start.
        int done = 0;
        while (done < frames)
        {
            // Counts the frames that still lie below 1. From phase 0.95 with an increment of 0.02,
            // whole is 2 and 0.99 is below 1, so the run is 3 frames: 0.95, 0.97 and 0.99. The
            // phase then becomes 1.01 and wraps to 0.01. A run has at least one frame, since the
            // phase starts below 1, so the loop always advances.
            const int whole = static_cast<int>((1.0f - phase_) / increment_);
            int run = whole + (static_cast<float>(whole) * increment_ + phase_ < 1.0f ? 1 : 0);
            run = std::min(run, frames - done);
            for (int j = 0; j < run; ++j)
                out[done + j] = phase_ + static_cast<float>(j) * increment_;
            phase_ += static_cast<float>(run) * increment_;
            if (phase_ >= 1.0f)
                phase_ -= 1.0f;
            done += run;
        }
    }

private:
    float phase_ = 0.0f;
    float increment_ = 0.0f;
    float previousHz_ = -100.0f;
    float reciprocal_ = 0.0f;
};

// Parabolic sine of a phase in [0, 1).
float sine(float phase)
{
    // x runs from -pi to pi, half a cycle away from the phase, and the minus sign below undoes
    // that shift. Phase 0.25 gives x = -pi/2, a parabola value of -2 + 1 = -1, and so a result of
    // 1.
    const float x = (phase - 0.5f) * twoPi;
    return -(x * 1.2732395f - x * std::fabs(x) * 0.4052847f);
}

// ----------------------------------------------------------------------------------------------
// One delay line: the ring that its master voice writes and every voice of its side reads.
struct DelayLine
{
    std::vector<float> ring;
    float length = 0.0f;  // frames
    float writeAt = 0.0f; // next frame written
    // Where the master's current sub-block begins. The other taps start here, because writeAt has
    // already moved past the sub-block when they run.
    float subBlockStart = 0.0f;

    void setSampleRate(float rate)
    {
        const auto frames = static_cast<int>(rate * maximumDelayMs / 1000.0f);
        // An unchanged length keeps the ring and its audio; a new one starts from an empty ring.
        // At 48000 Hz the length is 6720 frames.
        if (std::fabs(static_cast<float>(frames) - length) <= 1e-6f)
            return;
        length = static_cast<float>(frames);
        ring.assign(static_cast<std::size_t>(frames), 0.0f);
        writeAt = subBlockStart = 0.0f;
    }

    void reset()
    {
        std::fill(ring.begin(), ring.end(), 0.0f);
        writeAt = subBlockStart = 0.0f;
    }

    // Ring position delayFrames behind position, wrapped into the ring.
    float behind(float position, float delayFrames) const
    {
        float p = position - delayFrames;
        if (p < 0.0f)
        {
            // One added length is enough for ordinary delays: in a ring of 6720, -100 becomes
            // 6620. Positions further back first lose their whole lengths, so -7000 becomes 6440.
            if (p > -length)
                p += length;
            else
                p = p - std::trunc(p / length) * length + length;
        }
        return p;
    }

    // Catmull-Rom through the four ring frames around position, indices wrapped.
    float read(float position) const
    {
        const int size = static_cast<int>(length);
        const float* t = ring.data();
        const int i = static_cast<int>(position);
        const float f = position - static_cast<float>(i);
        float x1 = 0.0f;
        float x2 = 0.0f;
        float x3 = 0.0f;
        // Near the end the neighbours wrap: with 6720 frames, i = 6719 reads 6719, 0 and 1. The
        // modulo on i itself matters too, because adding the length to a tiny negative position in
        // behind() can round to the length.
        if (i >= size - 2)
        {
            x1 = t[i % size];
            x2 = t[(i + 1) % size];
            x3 = t[(i + 2) % size];
        }
        else
        {
            x1 = t[i];
            x2 = t[i + 1];
            x3 = t[i + 2];
        }
        // The frame before index 0 is the last one of the ring.
        const float x0 = i - 1 < 0 ? t[size - ((1 - i) % size)] : t[i - 1];
        // The cubic meets the frames exactly: f = 0 gives x1, and f = 1 gives x0 + 2 * c1 = x2, so
        // the curve does not jump when the position passes from one frame to the next.
        const float c1 = (x2 - x0) * 0.5f;
        const float c3 = (x1 - x2) * 1.5f + (x3 - x0) * 0.5f;
        const float c2 = x0 - x1 + c1 - c3;
        return ((c3 * f + c2) * f + c1) * f + x1;
    }
};

// ----------------------------------------------------------------------------------------------
// Output gate of voices 4..19: passes the voice while open, fades it linearly to 0 after the gate
// closes, and then asks for the voice to be switched off. Opened again before that, it rises
// from the gain it had at the same rate.
class FadeOut
{
public:
    void setTime(float ms) { timeMs_ = ms; }

    void gate(bool on)
    {
        // Remembered so that configure() still reports the end when a gate closes at gain 0 and
        // goes to closed without fading.
        previous_ = state_;
        if (on)
            state_ = State::open;
        else
            state_ = gain_ > 0.0f ? State::fading : State::closed;
    }

    // Back to full gain, so that a voice switched on again after its fade passes at once instead
    // of rising from 0.
    void reset() { gain_ = 1.0f; }

    // Once per sub-block, before rendering; true when the fade has ended since the last one, which
    // switches the voice off.
    bool configure(float rate)
    {
        // The gain change per frame: 35 ms at 48000 Hz gives 1/1680. A time of 0 closes the gate
        // within one frame.
        step_ = timeMs_ > 0.0f ? 1.0f / (timeMs_ / 1000.0f * rate) : 1.0f;
        // render() reaches the closed state, and the next call here sees the change against
        // previous_. It reports this once, because previous_ is then closed as well.
        const bool finished =
            (previous_ == State::open || previous_ == State::fading) && state_ == State::closed;
        previous_ = state_;
        return finished;
    }

    Signal render(const float* in, float* out, int frames)
    {
        if (state_ == State::closed)
            return Signal::none();
        if (state_ == State::open)
        {
            // Fully open, the input's own frames are passed on and out is not written, so the
            // caller has to use the returned signal.
            if (gain_ >= 1.0f)
                return Signal::of(in);
            for (int i = 0; i < frames; ++i)
            {
                gain_ = std::min(gain_ + step_, 1.0f);
                out[i] = gain_ * in[i];
            }
            return Signal::of(out);
        }
        for (int i = 0; i < frames; ++i)
        {
            // Tested per frame because the fade can end inside the sub-block; the frames after
            // that are zero.
            if (state_ == State::fading)
            {
                gain_ -= step_;
                if (gain_ <= 0.0f)
                {
                    gain_ = 0.0f;
                    state_ = State::closed;
                }
                out[i] = gain_ * in[i];
            }
            else
            {
                out[i] = 0.0f;
            }
        }
        return Signal::of(out);
    }

private:
    enum class State
    {
        closed,
        open,
        fading
    };

    float timeMs_ = 15.0f;
    float step_ = 0.0f;
    float gain_ = 1.0f;
    State state_ = State::closed;
    State previous_ = State::closed;
};

// ----------------------------------------------------------------------------------------------
// Signal arithmetic with the engine's shortcuts for silent and constant operands.

Signal multiply(const Signal& a, const Signal& b, float* out, int frames)
{
    // Read the returned signal, not out: silence, two constants and a factor within 1e-6 of 1
    // leave out untouched, and the last of these returns the other operand itself. out may be an
    // operand's own buffer, since each frame is read before it is written.
    if (a.silent() || b.silent())
        return Signal::none();
    if (!a.perFrame() && !b.perFrame())
        return Signal::of(a.value * b.value);
    if (!b.perFrame())
    {
        if (std::fabs(b.value - 1.0f) <= 1e-6f)
            return a;
        for (int i = 0; i < frames; ++i)
            out[i] = a.frames[i] * b.value;
        return Signal::of(out);
    }
    if (!a.perFrame())
    {
        if (std::fabs(a.value - 1.0f) <= 1e-6f)
            return b;
        for (int i = 0; i < frames; ++i)
            out[i] = a.value * b.frames[i];
        return Signal::of(out);
    }
    for (int i = 0; i < frames; ++i)
        out[i] = a.frames[i] * b.frames[i];
    return Signal::of(out);
}

float crossfadePosition(float x, float offset)
{
    const float t = x + offset;
    // std::clamp would hand a NaN through, so it is caught first and counts as position 0.
    if (std::isnan(t))
        return 0.0f;
    return std::clamp(t, 0.0f, 1.0f);
}

// a + (b - a) t, t = position + offset clamped to 0..1.
Signal crossfade(const Signal& a, const Signal& b, const Signal& position, float offset, float* out,
                 int frames)
{
    if (a.silent() && b.silent())
        return Signal::none();
    if (position.perFrame())
    {
        for (int i = 0; i < frames; ++i)
        {
            // With a moving position the weight differs per frame, so the general formula is used
            // even if one side is silent, which then reads 0.
            const float t = crossfadePosition(position.frames[i], offset);
            const float x = a.at(i);
            out[i] = x + (b.at(i) - x) * t;
        }
        return Signal::of(out);
    }
    // A silent position has the value 0, so the offset alone decides: the mono fold-down passes
    // silence with 0.5 and gets the mean of both sides. The cases below leave out terms that are
    // 0. Unlike multiply(), this copies into out even when one side passes unchanged.
    const float t = crossfadePosition(position.value, offset);
    if (a.silent())
    {
        for (int i = 0; i < frames; ++i)
            out[i] = t * b.at(i);
    }
    else if (b.silent())
    {
        for (int i = 0; i < frames; ++i)
            out[i] = a.at(i) * (1.0f - t);
    }
    else if (std::fabs(t) <= 1e-6f)
    {
        for (int i = 0; i < frames; ++i)
            out[i] = a.at(i);
    }
    else if (std::fabs(t - 1.0f) <= 1e-6f)
    {
        for (int i = 0; i < frames; ++i)
            out[i] = b.at(i);
    }
    else
    {
        for (int i = 0; i < frames; ++i)
        {
            const float x = a.at(i);
            out[i] = x + (b.at(i) - x) * t;
        }
    }
    return Signal::of(out);
}

// ----------------------------------------------------------------------------------------------

struct Voice
{
    bool on = false;
    float baseDelayMs = 0.0f;
    Ramp depth; // modulation depth in ms
    Phasor phasor;
    FadeOut fadeOut;
    Frames phase{};
    Frames modulation{};
    Frames tap{};
    Frames gated{};
    // Points into this voice's tap or gated buffer and is set again in each sub-block.
    Signal output;

    // Switching the voice chain off resets its units.
    void switchOff()
    {
        // The depth will jump to its target when the voice returns. The LFO phase stays where it
        // stopped, because it advances only while the voice is on.
        on = false;
        depth.reset();
        fadeOut.reset();
    }
};

// Restores the caller's floating-point mode after a block rendered with denormals flushed.
class FlushDenormals
{
public:
#if defined(VELMORA_MODEL_HAS_MXCSR)
    FlushDenormals() : saved_(_mm_getcsr())
    {
        // Adds bits to the caller's mode, so its other settings, such as rounding, stay in force
        // during the block.
        _mm_setcsr(saved_ | 0x8040u);
    }
    ~FlushDenormals()
    {
        _mm_setcsr(saved_);
    }
    // A copy would write the saved mode back a second time, at the end of its own life.
    FlushDenormals(const FlushDenormals&) = delete;
    FlushDenormals& operator=(const FlushDenormals&) = delete;

private:
    unsigned saved_;
#endif
};

float voiceBaseDelayMs(int v)
{
    // Voice 0 gives 10.243255 * 3 + 7 = 37.73 ms; voice 1 gives 6.739352 * 3 + 7 + 13 = 40.22 ms,
    // with the extra 13 ms of the right-hand voices.
    float delay = voiceSettings[static_cast<std::size_t>(v)].delayTerm * 3.0f + 7.0f;
    if (v % 2 == 1)
        delay += 13.0f;
    return delay;
}

} // namespace

// ----------------------------------------------------------------------------------------------

struct EnsembleModel::Engine
{
    struct Change
    {
        // In frames from the start of the next block to be processed; process() moves it back by
        // each block's length.
        int time;
        int index;
        float engineValue;
    };

    float rate = 0.0f;
    int controlPeriod = 0;
    ChannelLayout layout;
    // Normalised values in 0..1, updated when a change is accepted and not when it takes effect.
    Values stored{};
    // Sorted by time. process() relies on this, as it looks only at the first change not yet
    // applied.
    std::vector<Change> pending;
    bool resetRequested = false;

    // Pre chain.
    Ramp highpassPitch;
    Ramp lowpassPitch;
    Ramp gain;
    OnePole highpassLeft{true};
    OnePole lowpassLeft{false};
    OnePole highpassRight{true};
    OnePole lowpassRight{false};

    std::array<DelayLine, 2> lines; // left (written by voice 0), right (voice 1)
    std::array<Voice, voiceCount> voiceChains;

    // Post chain.
    std::array<Ramp, pairCount> widths;
    Ramp wetGain;
    Ramp mixAmount;

    // Sub-block buffers.
    Frames dryLeft{};
    Frames dryRight{};
    // Shared by both sides, so each low-pass has to take its high-pass result before the other
    // side is filtered.
    Frames scratch{};
    Frames sideLeft{};
    Frames sideRight{};
    std::array<Frames, pairCount> pairLeft{};
    std::array<Frames, pairCount> pairRight{};
    Frames wetLeft{};
    Frames wetRight{};
    Frames wetMono{};
    Frames scaledLeft{};
    Frames scaledRight{};
    Frames mixedLeft{};
    Frames mixedRight{};
    Frames outLeft{};
    Frames outRight{};

    Engine(float sampleRate, ChannelLayout channelLayout, const Values& initial)
        : layout(channelLayout)
    {
        // Up to 8192 waiting changes fit without an allocation in schedule().
        pending.reserve(8192);
        highpassPitch.setTimes(125.0f, 125.0f);
        lowpassPitch.setTimes(125.0f, 125.0f);
        gain.setTimes(15.0f, 15.0f);
        wetGain.setTimes(15.0f, 15.0f);
        mixAmount.setTimes(35.0f, 35.0f);
        for (auto& width : widths)
            width.setTimes(35.0f, 35.0f);
        for (int v = 0; v < voiceCount; ++v)
        {
            auto& voice = voiceChains[static_cast<std::size_t>(v)];
            voice.baseDelayMs = voiceBaseDelayMs(v);
            voice.depth.setTimes(25.0f, 25.0f);
            voice.fadeOut.setTime(35.0f);
        }
        setSampleRate(sampleRate);
        // The initial program: every value is sent once and applied at frame 0 of the first block.
        for (int index = 0; index < parameterCount; ++index)
        {
            const float x = std::clamp(initial[static_cast<std::size_t>(index)], 0.0f, 1.0f);
            // Stored and scheduled directly: setParameter() drops values equal to the stored ones,
            // so an initial value of 0 would never reach the engine.
            stored[static_cast<std::size_t>(index)] = x;
            schedule({0, index, engineValue(index, x)});
        }
        // process() carries out the reset before it applies the changes at frame 0, so the ramps
        // start on the initial values instead of gliding there from 0.
        resetRequested = true;
    }

    void setSampleRate(float newRate)
    {
        // A rate that is zero, negative, NaN or the current one changes nothing.
        if (!(newRate > 0.0f) || !(std::fabs(newRate - rate) > 4e-5f))
            return;
        rate = newRate;
        // 19 frames at 48000 Hz, 17 at 44100 Hz. Filters and ramps need no call here, as they are
        // given the rate with each sub-block.
        controlPeriod = static_cast<int>(rate / 2500.0f);
        for (auto& line : lines)
            line.setSampleRate(rate);
        for (auto& voice : voiceChains)
            voice.phasor.setSampleRate(rate);
    }

    // Events of equal time keep their order; later ones go after earlier ones.
    void schedule(const Change& change)
    {
        const auto at = std::upper_bound(pending.begin(), pending.end(), change.time,
                                         [](int time, const Change& c) { return time < c.time; });
        pending.insert(at, change);
    }

    // Empties the delay lines and filters and makes the ramps jump to their targets. The targets,
    // the waiting changes, the LFO phases and which voices are on all stay as they are.
    void resetAll()
    {
        highpassPitch.reset();
        lowpassPitch.reset();
        gain.reset();
        highpassLeft.reset();
        lowpassLeft.reset();
        highpassRight.reset();
        lowpassRight.reset();
        for (auto& line : lines)
            line.reset();
        for (auto& voice : voiceChains)
        {
            voice.depth.reset();
            voice.fadeOut.reset();
        }
        for (auto& width : widths)
            width.reset();
        wetGain.reset();
        mixAmount.reset();
    }

    void apply(const Change& change)
    {
        const float x = change.engineValue;
        switch (change.index)
        {
        case highpass:
            highpassPitch.setTarget(x);
            break;
        case lowpass:
            lowpassPitch.setTarget(x);
            break;
        case voices:
            setVoiceCount(x);
            break;
        case detune:
            // Each voice scales the same detune value by its own factor: 0.4875 gives voice 0 a
            // swing of 5.7 * 0.4875 = 2.78 ms to either side.
            for (std::size_t v = 0; v < voiceCount; ++v)
                voiceChains[v].depth.setTarget(voiceSettings[v].depthFactor * x);
            break;
        case stereo:
            for (std::size_t k = 0; k < pairCount; ++k)
                widths[k].setTarget(widthFactors[k] * x);
            break;
        case mix:
            mixAmount.setTarget(x);
            break;
        case volume:
            gain.setTarget(x);
            break;
        default:
            break;
        }
    }

    void setVoiceCount(float step)
    {
        const int whole = static_cast<int>(step);
        // Step 2 gives 12 voices: 0 to 11 are on and the gates of 12 to 19 close. A step outside
        // 0..4 closes all the gates but leaves voices 0 to 3 as they are.
        const int count = whole >= 0 && whole <= 4 ? 4 * (whole + 1) : 0;
        for (int v = 0; v < voiceCount; ++v)
        {
            auto& voice = voiceChains[static_cast<std::size_t>(v)];
            if (v < count)
            {
                voice.on = true;
                if (v >= firstGatedVoice)
                    voice.fadeOut.gate(true);
            }
            else if (v >= firstGatedVoice)
            {
                // The voice stays on while it fades; renderVoice() switches it off once the gate
                // reports the end. Clearing the flag here would cut the sound off.
                voice.fadeOut.gate(false);
            }
        }
        // The wet gain's target starts at 0 and is set nowhere else, so the wet signal stays
        // silent until the first voices change has been applied.
        wetGain.setTarget(1.0f);
    }

    void process(const float* const* inputs, float* const* outputs, int frames)
    {
        [[maybe_unused]] const FlushDenormals flush;
        if (resetRequested)
        {
            resetAll();
            resetRequested = false;
        }
        std::size_t next = 0;
        for (int p = 0; p < frames;)
        {
            int length = std::min(maxSubBlock, frames - p);
            // Changes due by now are applied, and the sub-block is then cut short at the next one.
            // In a block of 512 frames with a change at 300, the sub-blocks start at 0, 256 and
            // 300 and have 256, 44 and 212 frames. The length cannot become 0, since the next
            // change lies after p.
            while (next < pending.size() && pending[next].time <= p)
                apply(pending[next++]);
            if (next < pending.size() && pending[next].time < p + length)
                length = pending[next].time - p;
            renderSubBlock(inputs, outputs, p, length);
            p += length;
        }
        // Carry what lies beyond this block into the next ones.
        const auto keep = std::find_if(pending.begin(), pending.end(),
                                       [frames](const Change& c) { return c.time >= frames; });
        // What lies before keep has been applied. A change at 600 in a block of 512 frames stays
        // and becomes 88 for the next block.
        pending.erase(pending.begin(), keep);
        for (auto& change : pending)
            change.time -= frames;
    }

    void renderSubBlock(const float* const* inputs, float* const* outputs, int offset, int n)
    {
        const bool stereoIn = layout == ChannelLayout::stereoToStereo;
        // Both sides are copied before anything is written to the outputs, so a host may pass the
        // same buffers for input and output.
        std::copy_n(inputs[0] + offset, n, dryLeft.data());
        std::copy_n((stereoIn ? inputs[1] : inputs[0]) + offset, n, dryRight.data());

        // Pre chain: the filtered sides that feed the delay lines.
        const Signal highpassAt = highpassPitch.render(rate, n);
        const Signal lowpassAt = lowpassPitch.render(rate, n);
        const Signal volumeGain = gain.render(rate, n);
        highpassLeft.run(dryLeft.data(), scratch.data(), n, highpassAt, rate, controlPeriod);
        lowpassLeft.run(scratch.data(), sideLeft.data(), n, lowpassAt, rate, controlPeriod);
        highpassRight.run(dryRight.data(), scratch.data(), n, highpassAt, rate, controlPeriod);
        lowpassRight.run(scratch.data(), sideRight.data(), n, lowpassAt, rate, controlPeriod);

        // Voice chains, in order: the two masters write their lines before any tap reads them.
        for (int v = 0; v < voiceCount; ++v)
            renderVoice(v, n);

        // Post chain.
        renderWet(n);
        const Signal dryL = Signal::of(dryLeft.data());
        const Signal dryR = Signal::of(dryRight.data());
        const Signal mixAt = mixAmount.render(rate, n);
        const Signal wetGainAt = wetGain.render(rate, n);
        Signal wetL;
        Signal wetR;
        if (layout == ChannelLayout::monoToMono)
        {
            // One output has to carry both sides, so it gets their mean: a silent position plus
            // the offset of 0.5.
            const Signal mono = crossfade(left_, right_, Signal::none(), 0.5f, wetMono.data(), n);
            wetL = multiply(mono, wetGainAt, scaledLeft.data(), n);
        }
        else
        {
            wetL = multiply(left_, wetGainAt, scaledLeft.data(), n);
            wetR = multiply(right_, wetGainAt, scaledRight.data(), n);
        }
        // If the wet signal is silent, what is left is the dry signal times 1 - mix, so the dry
        // level still follows the mix.
        const Signal mixedL = crossfade(dryL, wetL, mixAt, 0.0f, mixedLeft.data(), n);
        const Signal finalL = multiply(mixedL, volumeGain, outLeft.data(), n);
        write(finalL, outputs[0] + offset, n);
        if (outputCount(layout) > 1)
        {
            // The right dry is the left input in the mono-input layouts.
            const Signal mixedR = crossfade(dryR, wetR, mixAt, 0.0f, mixedRight.data(), n);
            const Signal finalR = multiply(mixedR, volumeGain, outRight.data(), n);
            write(finalR, outputs[1] + offset, n);
        }
    }

    void renderVoice(int v, int n)
    {
        auto& voice = voiceChains[static_cast<std::size_t>(v)];
        // Cleared first, so that a voice that returns early does not leave its last sub-block for
        // renderWet() to add again.
        voice.output = Signal::none();
        if (!voice.on)
            return;
        const bool gated = v >= firstGatedVoice;
        // Has to run once per sub-block before the gate renders, because it sets the fade step for
        // the current rate. A fade that ended in the last sub-block ends the voice here.
        if (gated && voice.fadeOut.configure(rate))
        {
            voice.switchOff();
            return;
        }

        const Signal depth = voice.depth.render(rate, n);
        voice.phasor.render(voiceSettings[static_cast<std::size_t>(v)].lfoHz, voice.phase.data(),
                            n);
        for (int i = 0; i < n; ++i)
            voice.modulation[static_cast<std::size_t>(i)] =
                sine(voice.phase[static_cast<std::size_t>(i)]);
        // Works in place: the sine values are overwritten with the delay swing in ms.
        const Signal modulation =
            multiply(Signal::of(voice.modulation.data()), depth, voice.modulation.data(), n);

        auto& line = lines[static_cast<std::size_t>(v % 2)];
        const float framesPerMs = rate / 1000.0f;
        if (line.length <= 0.0f)
        {
            std::fill_n(voice.tap.begin(), n, 0.0f);
        }
        else if (v < 2)
        {
            // The master writes each frame before reading it back.
            const float* side = v == 0 ? sideLeft.data() : sideRight.data();
            // Kept before the writing starts, because writeAt is a whole sub-block further on when
            // the other taps need this place.
            line.subBlockStart = line.writeAt;
            for (int i = 0; i < n; ++i)
            {
                line.ring[static_cast<std::size_t>(line.writeAt)] = side[i];
                // In frames and usually fractional: a swing of +2 ms on voice 0 at 48000 Hz gives
                // 39.73 * 48, about 1907 frames.
                const float delay = (modulation.at(i) + voice.baseDelayMs) * framesPerMs;
                voice.tap[static_cast<std::size_t>(i)] =
                    line.read(line.behind(line.writeAt, delay));
                line.writeAt += 1.0f;
                if (line.writeAt >= line.length)
                    line.writeAt -= line.length;
            }
        }
        else
        {
            // A tap follows its master's sub-block from where the master began writing it.
            float position = line.subBlockStart;
            for (int i = 0; i < n; ++i)
            {
                const float delay = (voice.baseDelayMs + modulation.at(i)) * framesPerMs;
                voice.tap[static_cast<std::size_t>(i)] = line.read(line.behind(position, delay));
                position += 1.0f;
                if (position >= line.length)
                    position -= line.length;
            }
        }
        voice.output = gated ? voice.fadeOut.render(voice.tap.data(), voice.gated.data(), n)
                             : Signal::of(voice.tap.data());
    }

    // Stereo pairs widened and summed into the wet left and right.
    void renderWet(int n)
    {
        int used = 0;
        for (std::size_t k = 0; k < pairCount; ++k)
        {
            // Rendered before the test for silence, so that the ramp keeps moving while the pair
            // is not heard and has the right width when it returns.
            const Signal width = widths[k].render(rate, n);
            const Signal& l = voiceChains[2 * k].output;
            const Signal& r = voiceChains[2 * k + 1].output;
            if (l.silent() && r.silent())
                continue;
            float* outL = pairLeft[k].data();
            float* outR = pairRight[k].data();
            if (width.perFrame())
            {
                for (int i = 0; i < n; ++i)
                {
                    const float w = width.frames[i] + 0.0f;
                    // Width 0 puts the mean of both voices on each side, and width 1 returns them
                    // unchanged. Above 1, g shrinks to keep the level down: with width 3, g is
                    // 0.25, and a left voice of 1 beside a right voice of 0 gives 1 on the left
                    // and -0.5 on the right.
                    const float g = w + 1.0f >= 2.0f ? 1.0f / (w + 1.0f) : 0.5f;
                    const float mid = (l.at(i) + r.at(i)) * g;
                    const float side = (r.at(i) - l.at(i)) * w * g;
                    outL[i] = mid - side;
                    outR[i] = mid + side;
                }
            }
            else
            {
                const float w = width.value + 0.0f;
                const float g = w + 1.0f >= 2.0f ? 1.0f / (w + 1.0f) : 0.5f;
                // The same formula as above with the product taken once, since a held width does
                // not change within the sub-block.
                const float wg = w * g;
                for (int i = 0; i < n; ++i)
                {
                    const float mid = (l.at(i) + r.at(i)) * g;
                    const float side = (r.at(i) - l.at(i)) * wg;
                    outL[i] = mid - side;
                    outR[i] = mid + side;
                }
            }
            // The first pair that sounds overwrites the sums of the last sub-block, so the buffers
            // need no clearing; later pairs are added.
            if (used == 0)
            {
                std::copy_n(outL, n, wetLeft.data());
                std::copy_n(outR, n, wetRight.data());
            }
            else
            {
                for (int i = 0; i < n; ++i)
                {
                    wetLeft[static_cast<std::size_t>(i)] += outL[i];
                    wetRight[static_cast<std::size_t>(i)] += outR[i];
                }
            }
            ++used;
        }
        // With no pair sounding, the buffers hold old audio, so silence is reported instead of a
        // pointer to them.
        left_ = used > 0 ? Signal::of(wetLeft.data()) : Signal::none();
        right_ = used > 0 ? Signal::of(wetRight.data()) : Signal::none();
    }

    static void write(const Signal& signal, float* out, int n)
    {
        if (signal.perFrame())
            std::copy_n(signal.frames, n, out);
        else
            std::fill_n(out, n, signal.value);
    }

    // Views of the wet buffers that renderWet() sets and renderSubBlock() reads within the same
    // sub-block.
    Signal left_;
    Signal right_;
};

// ----------------------------------------------------------------------------------------------

int inputCount(ChannelLayout layout)
{
    return layout == ChannelLayout::stereoToStereo ? 2 : 1;
}

int outputCount(ChannelLayout layout)
{
    return layout == ChannelLayout::monoToMono ? 1 : 2;
}

EnsembleModel::Values EnsembleModel::defaultValues()
{
    // Normalised, in parameter order. Voices at 0 means four voices, and a volume of 0.8695 is a
    // gain of 0.01 + 0.6574 * 1.99, about 1.318.
    return {0.0f, 1.0f, 0.0f, 0.15f, 0.5f, 0.5f, 0.8695f};
}

float EnsembleModel::engineValue(int index, float normalised)
{
    if (index < 0 || index >= parameterCount)
        return 0.0f;
    // The value is not clamped here; the engine's constructor clamps before it calls this.
    return curveValue(scalings[static_cast<std::size_t>(index)], normalised);
}

float EnsembleModel::baseDelayMs(int voice)
{
    return voice >= 0 && voice < voiceCount ? voiceBaseDelayMs(voice) : 0.0f;
}

float EnsembleModel::depthFactor(int voice)
{
    return voice >= 0 && voice < voiceCount
               ? voiceSettings[static_cast<std::size_t>(voice)].depthFactor
               : 0.0f;
}

EnsembleModel::EnsembleModel(float sampleRate, ChannelLayout layout, const Values& initial)
    : engine_(std::make_unique<Engine>(sampleRate, layout, initial))
{
}

EnsembleModel::~EnsembleModel() = default;
// Moving hands over the engine pointer and leaves the engine where it is, so the views into its
// buffers stay good.
EnsembleModel::EnsembleModel(EnsembleModel&&) noexcept = default;
EnsembleModel& EnsembleModel::operator=(EnsembleModel&&) noexcept = default;

// Returns true only if a change was queued. An unknown index and a value that is not finite are
// refused before anything is stored.
bool EnsembleModel::setParameter(int index, float normalised, int frame)
{
    if (index < 0 || index >= parameterCount || !std::isfinite(normalised))
        return false;
    const auto& scaling = scalings[static_cast<std::size_t>(index)];
    const float x = std::clamp(normalised, 0.0f, 1.0f);
    float& stored = engine_->stored[static_cast<std::size_t>(index)];
    // The stored value is not touched here, so a series of tiny moves is compared with the last
    // accepted value and gets through once the moves add up.
    if (std::fabs(stored - x) < 1e-6f)
        return false;
    // A move within one step is remembered but not sent: voices from 0.05 to 0.15 stays at step 0,
    // yet getParameter() then returns 0.15.
    if (scaling.curve == Curve::steps && stepOf(scaling, stored) == stepOf(scaling, x))
    {
        stored = x;
        return false;
    }
    stored = x;
    // The frame counts from the start of the next block; a later one waits across blocks.
    engine_->schedule({frame, index, curveValue(scaling, x)});
    return true;
}

float EnsembleModel::getParameter(int index) const
{
    if (index < 0 || index >= parameterCount)
        return 0.0f;
    // Gives the accepted value at once, even while its change is still waiting for its frame.
    return engine_->stored[static_cast<std::size_t>(index)];
}

void EnsembleModel::setSampleRate(float rate)
{
    engine_->setSampleRate(rate);
}

float EnsembleModel::getSampleRate() const
{
    return engine_->rate;
}

void EnsembleModel::setChannelLayout(ChannelLayout layout)
{
    // Takes effect at once, so the next block has to bring as many input and output channels as
    // the new layout uses. The reset clears what was rendered under the old one.
    engine_->layout = layout;
    engine_->resetRequested = true;
}

ChannelLayout EnsembleModel::getChannelLayout() const
{
    return engine_->layout;
}

void EnsembleModel::reset()
{
    engine_->resetRequested = true;
}

void EnsembleModel::process(const float* const* inputs, float* const* outputs, int frames)
{
    engine_->process(inputs, outputs, frames);
}

bool EnsembleModel::isVoiceOn(int voice) const
{
    // Stays true while a voice fades out. Before the first block all voices are off, because the
    // initial voices change is still waiting.
    return voice >= 0 && voice < voiceCount &&
           engine_->voiceChains[static_cast<std::size_t>(voice)].on;
}

} // namespace velmora::model
