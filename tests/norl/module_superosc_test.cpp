#include "module_harness.h"
#include "norl/module/norl_module_superosc_tables.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>

namespace norl::test
{
namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kTwoPi = 2.0 * std::numbers::pi;

enum Waveform : std::int32_t
{
    saw = 0,
    sine = 1,
    pulse = 2,
    triangle = 3
};

/// The normalised pitch of a frequency on the standard tuning curve.
float pitchFor(double hz)
{
    return static_cast<float>((std::log2(hz / 440.0) + 5.0 / 12.0) * 3.0 / 16.0);
}

/// The increment, in cycles per frame, that the oscillator derives.
float incrementFor(float pitch, float sampleRate)
{
    return Tuner_Standard().toHz(pitch) / sampleRate;
}

/// 5/64 maps to exactly 440 Hz, so that a sample rate can give an exact
/// increment.
constexpr float kPitch440 = 0.078125f;

struct Oscillator
{
    ModuleHarness h;

    Oscillator(Waveform wave, float sampleRate, float pitch, float width = 0.5f)
        : h(kTypeSuperOsc, ModuleHarness::Options{sampleRate})
    {
        h.feedConstant(0, pitch).feedConstant(2, width);
        h.send(Event().initWaveform(wave));
    }
};

// ------------------------------------------------------------------- tables

TEST(BandLimitedTablesTest, StepAndRampHaveTheirDesignedShape)
{
    const BandLimitedTables& t = bandLimitedTables();
    struct Case
    {
        int point;
        double expected;
        double tolerance;
    };
    // Band-limited step minus the ideal unit step at point 256.
    const Case steps[] = {{128, 0.00112915, 3e-4},     {192, 0.0437828, 3e-3},
                          {255, 0.345602, 8e-3},       {256, -0.646034, 8e-3},
                          {365, 0.219687, 2e-3},       {512, 0.035037, 3e-3},
                          {768, -0.0526316, 3e-3},     {1024, 0.015042, 2e-3},
                          {2048, -0.00556496, 1.5e-3}, {4096, -3.96933e-06, 1e-5}};
    for (const Case& c : steps)
        EXPECT_NEAR(t.step[c.point].value, c.expected, c.tolerance) << "step at " << c.point;
    // Ramp residual in frames for a unit change of slope at point 256.
    const Case ramps[] = {{128, 0.000213634, 5e-5}, {192, 0.0139872, 1e-3}, {255, 0.173825, 3e-3},
                          {256, 0.179356, 3e-3},    {319, -0.143010, 3e-3}, {512, -0.0434861, 3e-3},
                          {1024, 0.0115332, 1e-3},  {4096, 0.0, 1e-4}};
    for (const Case& c : ramps)
        EXPECT_NEAR(t.ramp[c.point], c.expected, c.tolerance) << "ramp at " << c.point;

    // The step peaks 1.7 frames after the edge, at 1.22.
    int peak = 0;
    for (int k = 1; k < BandLimitedTables::kPoints; ++k)
        if (t.step[k].value + (k >= 256) > t.step[peak].value + (peak >= 256))
            peak = k;
    EXPECT_NEAR(peak, 365, 2);
    EXPECT_NEAR(t.step[peak].value + 1.0, 1.21969, 1e-3);
    // The ramp residual's extremes straddle the edge.
    const float* ramp = t.ramp;
    EXPECT_EQ(std::max_element(ramp, ramp + 4609) - ramp, 256);
    EXPECT_NEAR(static_cast<int>(std::min_element(ramp, ramp + 4609) - ramp), 319, 1);

    // Exactly zero outside the span; the slopes continue the curve, and at
    // point 255 leave out the unit jump.
    for (int k = 0; k < BandLimitedTables::kPoints; ++k)
    {
        if (k < 44 || k >= 4577)
        {
            ASSERT_EQ(t.step[k].value, 0.0f) << k;
        }
        if (k < 44 || k >= 4569)
        {
            ASSERT_EQ(t.ramp[k], 0.0f) << k;
        }
        const double next = k + 1 < BandLimitedTables::kPoints ? t.step[k + 1].value : 0.0;
        const double jump = k == 255 ? 1.0 : 0.0;
        ASSERT_NEAR(t.step[k].slope, next + jump - t.step[k].value, 1e-6) << k;
    }
    EXPECT_GT(t.step[44].value, 0.0f);
    EXPECT_LT(t.step[44].value, 1e-8f);
    EXPECT_NEAR(t.step[255].slope, 0.00836433, 2e-4);
    EXPECT_EQ(t.ramp[4608], 0.0f);
}

// ----------------------------------------------------------------- aliasing

/// The strongest component below 16 kHz that is neither a harmonic of
/// `increment` nor DC, in dB relative to the strongest harmonic (for the
/// free-running waveforms, the fundamental), over a Blackman-Harris window.
double worstAliasDb(const std::vector<float>& signal, double increment, double sampleRate)
{
    const std::size_t n = signal.size();
    std::vector<std::complex<double>> spectrum(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double x = kTwoPi * static_cast<double>(i) / static_cast<double>(n);
        const double window = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2.0 * x) -
                              0.01168 * std::cos(3.0 * x);
        spectrum[i] = signal[i] * window;
    }
    fourierTransform(spectrum, false);
    const double binsPerCycle = increment * static_cast<double>(n);
    constexpr double kExclusion = 8.0; // bins: the window's main lobe and then some
    const auto last = static_cast<std::size_t>(16000.0 / sampleRate * static_cast<double>(n));
    double strongest = 0.0;
    double worst = 0.0;
    for (std::size_t bin = 16; bin < n / 2; ++bin)
    {
        bool harmonic = false;
        for (int k = 1; k * increment < 0.5; ++k)
            harmonic |= std::fabs(static_cast<double>(bin) - k * binsPerCycle) < kExclusion;
        const double magnitude = std::abs(spectrum[bin]);
        if (harmonic)
            strongest = std::max(strongest, magnitude);
        else if (bin < last)
            worst = std::max(worst, magnitude);
    }
    return 20.0 * std::log10(worst / strongest);
}

TEST(UGSuperOscTest, AliasesOfA5kHzWaveformStay60dBDown)
{
    constexpr float rate = 44100.0f;
    const float pitch = pitchFor(5000.0);
    const double increment = incrementFor(pitch, rate);
    ASSERT_NEAR(increment * rate, 5000.0, 5.0);
    constexpr int settle = 4096;
    constexpr int length = 1 << 16;
    // 60 dB is what the oscillator promises; the tables give more than 90,
    // so a flaw that costs the margin fails too.
    constexpr double limit = -80.0;

    // The measurement itself sees the aliasing of a plain sampled saw.
    std::vector<float> plain(length);
    for (int i = 0; i < length; ++i)
    {
        const double phase = 0.5 + i * increment;
        plain[static_cast<std::size_t>(i)] =
            static_cast<float>(2.0 * (0.5 - (phase - std::floor(phase))));
    }
    EXPECT_GT(worstAliasDb(plain, increment, rate), -30.0);

    // Free-running, and hard-synced by a saw 2.7 times slower: then the
    // partials are those of the master's frequency.
    const float masterPitch = pitchFor(5000.0 / 2.7);
    Oscillator master(saw, rate, masterPitch);
    const std::vector<float> syncs = master.h.render(settle + length, 256)[1];
    struct Case
    {
        Waveform wave;
        float width;
        bool synced;
    };
    for (const Case c : {Case{saw, 0.5f, false}, Case{pulse, 0.5f, false}, Case{pulse, 0.3f, false},
                         Case{triangle, 0.5f, false}, Case{saw, 0.5f, true},
                         Case{pulse, 0.3f, true}, Case{triangle, 0.5f, true}})
    {
        Oscillator osc(c.wave, rate, pitch, c.width);
        if (c.synced)
            osc.h.feed(1, syncs);
        std::vector<float> out = osc.h.render0(settle + length, 256);
        out.erase(out.begin(), out.begin() + settle);
        const double fundamental = c.synced ? incrementFor(masterPitch, rate) : increment;
        const double worst = worstAliasDb(out, fundamental, rate);
        const std::string name = "waveform " + std::to_string(c.wave) + " width " +
                                 std::to_string(c.width) + (c.synced ? " synced" : "");
        EXPECT_LT(worst, limit) << name;
        RecordProperty("worst alias, " + name, std::to_string(worst));
    }
}

// ------------------------------------------------------------ waveform rules

TEST(UGSuperOscTest, SawAtAQuarterOfTheRateIsItsPlainValuesBandLimitedFourFramesLate)
{
    // Increment 0.25: plain values 0, -0.25, 0.5, 0.25, 0, ... with a step
    // at each wrap exactly on a frame (frames 2, 6, ...).
    Oscillator osc(saw, 1760.0f, kPitch440);
    const std::vector<float> out = osc.h.render0(400, 100);
    const BandLimitedTables& t = bandLimitedTables();

    // Before the plain values arrive: only the lead-in of the restart's
    // ramp (its corner on frame 0) and of the first wrap's step (frame 2).
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[1], 2.0f * -0.25f * t.ramp[64], 1e-12f);
    EXPECT_NEAR(out[2], 2.0f * -0.25f * t.ramp[128], 1e-9f);
    EXPECT_NEAR(out[3], 2.0f * (-0.25f * t.ramp[192] + t.step[64].value), 1e-8f);
    // Frame 4: frame 0's plain value 0, the corner on its edge point.
    EXPECT_NEAR(out[4], 2.0f * (0.0f - 0.25f * t.ramp[256] + t.step[128].value), 1e-7f);
    // After the restart's tail, what is left of the saw is its fundamental:
    // the harmonic at half the rate lies in the stop band, the rest above.
    // A sinusoid of amplitude 2 / pi, repeating every 4 frames.
    for (std::size_t i = 80; i + 4 < out.size(); ++i)
    {
        ASSERT_NEAR(out[i + 4], out[i], 1e-5f) << i;
        ASSERT_NEAR(out[i + 2], -out[i], 1e-3f) << i;
        ASSERT_NEAR(std::hypot(out[i], out[i + 1]), 2.0 / std::numbers::pi, 0.01) << i;
    }
}

TEST(UGSuperOscTest, SineStartsAtZeroAndFollowsSin)
{
    // Increment 0.25 exactly: phase 0.25 gives 0.999997.
    Oscillator quarter(sine, 1760.0f, kPitch440);
    const std::vector<float> q = quarter.h.render0(8);
    EXPECT_EQ(q[0], 0.0f);
    EXPECT_NEAR(q[1], 0.999997f, 1e-6f);
    EXPECT_NEAR(q[2], 0.0f, 2e-5f);
    EXPECT_NEAR(q[3], -0.999997f, 1e-6f);

    // No latency: frame n is sin(2 pi n increment).
    const float pitch = pitchFor(1234.5);
    Oscillator osc(sine, 48000.0f, pitch);
    const std::vector<float> out = osc.h.render0(300, 64);
    const double increment = incrementFor(pitch, 48000.0f);
    for (std::size_t n = 0; n < out.size(); ++n)
        ASSERT_NEAR(out[n], std::sin(kTwoPi * increment * static_cast<double>(n)), 5e-5) << n;
}

TEST(UGSuperOscTest, IncrementIsHeldBetween1e5AndHalf)
{
    struct Case
    {
        float pitch;
        bool atNyquist;
    };
    for (const Case c : {Case{100.0f, true}, Case{kInf, true}, Case{-100.0f, false},
                         Case{-kInf, false}, Case{kNaN, false}})
    {
        SCOPED_TRACE(c.pitch);
        // A saw's sync output shows the wraps: every other frame at 0.5.
        Oscillator saws(saw, 48000.0f, c.pitch);
        const std::vector<float> wraps = saws.h.render(1000, 128)[1];
        const auto count =
            std::count_if(wraps.begin(), wraps.end(), [](float s) { return s > 0.0f; });
        EXPECT_EQ(count, c.atNyquist ? 500 : 0);
        if (!c.atNyquist)
        {
            Oscillator sines(sine, 48000.0f, c.pitch);
            EXPECT_NEAR(sines.h.render0(1001)[1000], std::sin(kTwoPi * 0.01), 1e-4);
        }
    }
}

TEST(UGSuperOscTest, PulseWidthIsFoldedIntoTheCycle)
{
    // At increment 0.01 the edge stays within [0.01, 0.99]; the output's
    // mean, between -1 and +1 levels, is 2 * edge - 1.
    struct Case
    {
        float width;
        float edge;
    };
    const float rate = 48000.0f;
    const float pitch = pitchFor(480.0);
    ASSERT_NEAR(incrementFor(pitch, rate), 0.01f, 1e-5f);
    for (const Case c :
         {Case{0.5f, 0.5f}, Case{0.005f, 0.015f}, Case{-0.3f, 0.32f}, Case{1.2f, 0.78f},
          Case{0.999f, 0.981f}, Case{2.5f, 0.54f}, Case{kNaN, 0.5f}, Case{1e30f, 0.5f}})
    {
        Oscillator osc(pulse, rate, pitch, c.width);
        const std::vector<float> out = osc.h.render0(20100, 256);
        double sum = 0.0;
        for (std::size_t i = 100; i < out.size(); ++i)
            sum += out[i];
        EXPECT_NEAR(sum / 20000.0, 2.0 * c.edge - 1.0, 0.01) << "width " << c.width;
    }
}

TEST(UGSuperOscTest, PulseRestartRisesBandLimitedToItsHighLevel)
{
    Oscillator osc(pulse, 48000.0f, pitchFor(480.0));
    const std::vector<float> out = osc.h.render0(48);
    // The rise of 0.5 is on frame 0's instant, reached by the output at 4.
    EXPECT_LT(std::fabs(out[0]), 1e-6f);
    EXPECT_NEAR(out[4], 1.0f + bandLimitedTables().step[256].value, 1e-6f);
    EXPECT_GT(*std::max_element(out.begin(), out.begin() + 10), 1.15f);
    for (std::size_t i = 20; i < out.size(); ++i)
        EXPECT_NEAR(out[i], 1.0f, 0.05f) << i;
}

// ---------------------------------------------------------------- hard sync

TEST(UGSuperOscTest, SyncOutputMarksWrapsAndRestartsTheNextOscillatorAtTheSameInstant)
{
    // Master: a saw at increment 0.3.
    const float rate = 1760.0f * 0.25f / 0.3f;
    Oscillator master(saw, rate, kPitch440);
    const std::vector<float> syncs = master.h.render(600, 100)[1];
    int wraps = 0;
    for (const float s : syncs)
    {
        if (s == 0.0f)
            continue;
        ++wraps;
        EXPECT_GE(s, 1e-20f);
        EXPECT_LE(s, 1.0f);
    }
    EXPECT_NEAR(wraps, 180, 1);

    // Slave: a sine at another rate, its cycle restarted x frames before
    // each sync frame. The sine shows its phase before the advance, so the
    // next frame reads sin(2 pi x increment).
    const float pitch = pitchFor(70.0);
    const double increment = incrementFor(pitch, rate);
    ModuleHarness slave(kTypeSuperOsc, ModuleHarness::Options{rate});
    slave.feedConstant(0, pitch).feed(1, syncs).send(Event().initWaveform(sine));
    const auto out = slave.render(600, 100);
    for (std::size_t n = 0; n + 1 < syncs.size(); ++n)
    {
        if (syncs[n] == 0.0f)
            continue;
        EXPECT_EQ(out[1][n], syncs[n]) << n;
        EXPECT_NEAR(out[0][n + 1], std::sin(kTwoPi * syncs[n] * increment), 5e-5) << n;
    }
}

TEST(UGSuperOscTest, SyncToAnIdenticalOscillatorChangesNothing)
{
    // Every sync falls exactly on the slave's own wrap: its corrections add
    // up to those of the free-running cycle.
    const float rate = 44100.0f;
    const float pitch = pitchFor(1234.0);
    for (const Waveform wave : {saw, pulse, triangle, sine})
    {
        Oscillator master(wave, rate, pitch, 0.3f);
        const auto reference = master.h.render(2000, 128);
        ModuleHarness slave(kTypeSuperOsc, ModuleHarness::Options{rate});
        slave.feedConstant(0, pitch).feedConstant(2, 0.3f).feed(1, reference[1]);
        slave.send(Event().initWaveform(wave));
        const auto synced = slave.render(2000, 128);
        EXPECT_LT(maxDifference(synced[0], reference[0]), 1e-4f) << "waveform " << wave;
        EXPECT_EQ(synced[1], reference[1]) << "waveform " << wave;
    }
}

TEST(UGSuperOscTest, SyncValuesBelow1e20NeverSync)
{
    const float pitch = pitchFor(3000.0);
    for (const Waveform wave : {saw, pulse, triangle, sine})
    {
        Oscillator alone(wave, 48000.0f, pitch, 0.3f);
        const auto reference = alone.h.render(700, 100);
        ModuleHarness h(kTypeSuperOsc);
        h.feedConstant(0, pitch).feedConstant(2, 0.3f).send(Event().initWaveform(wave));
        h.feed(1, {0.0f, -1.0f, 9e-21f, -kInf, kNaN, -0.0f, 0.0f});
        EXPECT_EQ(h.render(700, 100), reference) << "waveform " << wave;
    }
}

// ---------------------------------------------------------------- lifecycle

TEST(UGSuperOscTest, WaveformEventsAndRateChangesRestartButStreamResetsDoNot)
{
    const float pitch = pitchFor(1000.0);
    const double increment = incrementFor(pitch, 48000.0f);
    Oscillator osc(saw, 48000.0f, pitch);
    osc.h.send(Event().initWaveform(sine), 100);
    std::vector<float> out = osc.h.render0(200);
    EXPECT_EQ(out[100], 0.0f);
    EXPECT_NEAR(out[101], std::sin(kTwoPi * increment), 2e-5);

    // A stream reset leaves the cycle running.
    Oscillator straight(sine, 48000.0f, pitch);
    const std::vector<float> whole = straight.h.render0(300);
    Oscillator reset(sine, 48000.0f, pitch);
    std::vector<float> parts = reset.h.render0(150);
    reset.h.stream().requestReset();
    const std::vector<float> rest = reset.h.render0(150);
    parts.insert(parts.end(), rest.begin(), rest.end());
    EXPECT_EQ(parts, whole);

    // A new rate restarts from 0 at the new increment.
    reset.h.stream().setSampleRate(24000.0f);
    out = reset.h.render0(2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[1], std::sin(kTwoPi * 2.0 * increment), 2e-5);
}

// ------------------------------------------------------ routines and states

/// A pitch glide and a width sweep, and the waveform changed part-way, so
/// that a restart runs inside the routines too.
struct Program
{
    std::vector<float> pitch, width;

    explicit Program(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            pitch.push_back(pitchFor(600.0 + 5.0 * i));
            width.push_back(0.5f + 0.45f * std::sin(0.01f * static_cast<float>(i)));
        }
    }

    void apply(ModuleHarness& h, Waveform first, Waveform second) const
    {
        h.feed(0, pitch).feed(2, width);
        h.send(Event().initWaveform(first)).send(Event().initWaveform(second), 333);
    }
};

TEST(UGSuperOscTest, FrameRoutinesInAFeedbackCycleMatchTheBlockRoutines)
{
    // Output 1 runs back into input 1 through an adder whose constant of -10
    // keeps every sync value negative, so the cycle changes nothing but the
    // rendering: frame by frame instead of per block.
    constexpr std::int32_t adder = 50;
    const Program program(700);
    const std::pair<Waveform, Waveform> changes[] = {
        {saw, pulse}, {pulse, triangle}, {triangle, sine}, {sine, saw}};
    for (const auto& [first, second] : changes)
    {
        SCOPED_TRACE("waveforms " + std::to_string(first) + " then " + std::to_string(second));
        ModuleHarness block(kTypeSuperOsc);
        program.apply(block, first, second);
        block.feed(1, {-10.0f + 1e-8f});

        ModuleHarness cycle(kTypeSuperOsc);
        program.apply(cycle, first, second);
        AudioStream& stream = cycle.stream();
        stream.addModule(kType2Add, kPostChain, adder);
        stream.connect(kPostChain, ModuleHarness::kModuleId, 1, kPostChain, adder, 0);
        stream.connect(kPostChain, adder, 0, kPostChain, ModuleHarness::kModuleId, 1);
        const Event constant = Event().initValue(-10.0f).targetPostChain(adder);
        stream.process(nullptr, nullptr, 0, {&constant, 1}, false);

        const auto expected = block.render(700, 100);
        const auto actual = cycle.render(700, 100);
        ASSERT_TRUE(cycle.module().isInFeedback());
        EXPECT_EQ(actual[0], expected[0]);
        EXPECT_EQ(actual[1], expected[1]);
    }
}

TEST(UGSuperOscTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    // Pitch and width give the same frames in every state; a sync value
    // below 1e-20 does too. Host blocks of any size give the same frames.
    const float pitch = pitchFor(2345.0);
    for (const Waveform wave : {saw, sine, pulse, triangle})
    {
        ModuleHarness constant(kTypeSuperOsc);
        constant.feedConstant(0, pitch).feedConstant(2, 0.2f).send(Event().initWaveform(wave));
        const auto expected = constant.render(900, 256);
        for (const Mark mark : {Mark::varying, Mark::unmarked})
            for (const int block : {1, 37, 256})
            {
                ModuleHarness h(kTypeSuperOsc);
                h.feed(0, {pitch}, mark).feed(1, {0.0f}, mark).feed(2, {0.2f}, mark);
                h.send(Event().initWaveform(wave));
                EXPECT_EQ(h.render(900, block), expected)
                    << "waveform " << wave << " block " << block;
            }
    }
}

} // namespace
} // namespace norl::test
