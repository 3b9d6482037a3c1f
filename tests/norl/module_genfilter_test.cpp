/*
 * Measures the module registered as kTypeGenFilter from its output, against closed-form gains or
 * against a second instance. gen() packs section type, pitch and resonance into a Tuning, which
 * gainAt() turns into a gain and makeFilter() into a filter to feed and render. Gains get a
 * tolerance, while settings that must act alike are compared frame by frame for exact equality, so
 * both instances need the same input and frame count.
 */
#include "filter_measure.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace norl::test
{
namespace
{

// The value 2 is left out because it selects no section; the last test sends it to show that.
constexpr std::int32_t kLowpass = 0;
constexpr std::int32_t kHighpass = 1;
constexpr std::int32_t kNotch = 3;
constexpr float kInf = std::numeric_limits<float>::infinity();

Tuning gen(std::int32_t type, float pitch, float resonance = 0.0f)
{
    return {kTypeGenFilter, type, pitch, resonance};
}

TEST(UGGenFilterTest, FirstOrderSectionsAreThreeDecibelsDownAtTheTunedFrequency)
{
    for (const std::int32_t type : {kLowpass, kHighpass})
        for (const float pitch : {-0.5f, 0.0f, 0.5f})
        {
            SCOPED_TRACE("type " + std::to_string(type) + " pitch " + std::to_string(pitch));
            const double f = tunedHz(pitch);
            EXPECT_NEAR(dB(gainAt(gen(type, pitch), f)), -3.01, 0.05);
            // Skips both passband and stopband checks when the highpass probe at 16 f would pass
            // 20000 Hz: 1000 Hz gives 16000 and is measured, 1500 Hz gives 24000 and is not.
            if (f * 16.0 > 20000.0)
                continue;
            // Four octaves into the passband nothing is lost; deep in the
            // stopband each octave costs close to 6 dB.
            const bool low = type == kLowpass;
            // An ideal first-order section loses 10 log10(1 + 1/256), about 0.017 dB, at this
            // distance, which fits the tolerance.
            EXPECT_NEAR(dB(gainAt(gen(type, pitch), low ? f / 16.0 : f * 16.0)), 0.0, 0.05);
            // Two and three octaves out the slope is still short of 6.02 dB: sqrt(65 / 17) is
            // 1.955, or 5.82 dB.
            const double near = gainAt(gen(type, pitch), low ? f * 4.0 : f / 4.0);
            const double far = gainAt(gen(type, pitch), low ? f * 8.0 : f / 8.0);
            EXPECT_NEAR(dB(near / far), 5.85, 0.25);
        }
}

TEST(UGGenFilterTest, ThePoleStopsAtHalfTheSampleRate)
{
    // Above R/2 the pole sits at pi R rad/s; without prewarping the bilinear
    // transform puts its -3 dB point at R atan(pi / 2) / pi.
    const double corner = kRate * std::atan(kPi / 2.0) / kPi;
    for (const std::int32_t type : {kLowpass, kHighpass})
    {
        SCOPED_TRACE("type " + std::to_string(type));
        // The corner is about 0.32 of the sample rate, below the half at which the pole stops,
        // since the unwarped transform compresses high frequencies.
        EXPECT_NEAR(dB(gainAt(gen(type, 1.5f), corner)), -3.01, 0.05);
        auto reference = makeFilter(gen(type, 1.5f));
        reference->feed(0, sine(9000.0, 600));
        const std::vector<float> expected = reference->render0(600);
        // Pitch 1.5 is already past the stop, so going higher must not change a single sample. A
        // NaN caused by the infinite pitch would fail as well, because NaN equals nothing.
        for (const float pitch : {3.0f, 1e30f, kInf})
        {
            auto h = makeFilter(gen(type, pitch));
            h->feed(0, sine(9000.0, 600));
            EXPECT_EQ(h->render0(600), expected) << pitch;
        }
    }
}

TEST(UGGenFilterTest, AtZeroHertzTheLowpassHoldsAndTheHighpassPasses)
{
    auto low = makeFilter(gen(kLowpass, 0.0f));
    // The long constant run lets the lowpass settle near 0.5 before its cutoff is taken away.
    low->feed(0, {0.5f}, Mark::constant);
    const float held = low->render0(9600).back();
    EXPECT_NEAR(held, 0.5f, 1e-4f);
    // Minus infinity on input 1 brings the cutoff to 0 Hz, so the sine on input 0 must leave the
    // held value alone. Over 1000 frames the guard adds about 1e-5, half the tolerance.
    low->feedConstant(1, -kInf).feed(0, sine(1000.0, 1000));
    const std::vector<float> y = low->render0(1000);
    for (std::size_t i = 0; i < y.size(); ++i)
        ASSERT_NEAR(y[i], held, 2e-5f) << i; // plus 1e-8 a frame

    auto high = makeFilter(gen(kHighpass, -1e30f));
    const std::vector<float> x = sine(1000.0, 1000);
    high->feed(0, x);
    const std::vector<float> passed = high->render0(1000);
    // It integrates the 1e-8 guards: an offset that grows 1e-8 a frame.
    for (std::size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(passed[i], x[i], 2e-8f * static_cast<float>(i + 1) + 1e-7f) << i;
}

/// |H| of zeros at radius r and angle theta, scaled by 1 / (1 + 2 r |cos| + r^2).
double twoZeroGain(double r, double theta, double w)
{
    // This is the one-frame delay e^-jw, so each factor below is one zero of the section.
    const std::complex<double> z = std::polar(1.0, -w);
    // The divisor is the largest value the product can reach, which keeps the gain at or below 1.
    // With r = 0 the whole expression is 1, a plain pass.
    const double g = 1.0 / (1.0 + 2.0 * r * std::fabs(std::cos(theta)) + r * r);
    return g * std::abs((1.0 - r * std::polar(1.0, theta) * z) *
                        (1.0 - r * std::polar(1.0, -theta) * z));
}

TEST(UGGenFilterTest, TwoZeroSectionNotchesTheTunedFrequency)
{
    for (const float r : {0.5f, 1.0f, 4.0f})
        for (const float pitch : {0.0f, 0.5f})
        {
            SCOPED_TRACE("r " + std::to_string(r) + " pitch " + std::to_string(pitch));
            const double f = tunedHz(pitch);
            // A resonance of 4 is expected to act as 1, with the zeros stopping on the unit
            // circle.
            const double radius = std::min(r, 1.0f);
            const double theta = 2.0 * kPi * f / kRate;
            for (const double hz : {f / 4.0, f / 1.5, f, f * 1.5, f * 4.0, 0.45 * kRate})
            {
                const double expected = twoZeroGain(radius, theta, 2.0 * kPi * hz / kRate);
                EXPECT_NEAR(gainAt(gen(kNotch, pitch, r), hz), expected, 1e-4 + 2e-3 * expected)
                    << hz;
            }
            // With the zeros on the circle the expected gain at f is 0, and -80 dB is a gain of
            // 1e-4, the absolute part of the tolerance above.
            if (radius == 1.0)
            {
                EXPECT_LT(dB(gainAt(gen(kNotch, pitch, r), f)), -80.0);
            }
        }
}

TEST(UGGenFilterTest, TwoZeroSectionPassesWithoutResonanceAndStopsAtTwentyHertz)
{
    const std::vector<float> x = sine(700.0, 512);
    // Zero, negative and NaN resonance must all put the zeros at radius 0. Blocks of 100 split the
    // 512 frames into five full blocks and one of 12.
    for (const float r : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        auto h = makeFilter(gen(kNotch, 0.3f, r));
        h->feed(0, x);
        const std::vector<float> y = h->render0(512, 100);
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(y[i], x[i], 1e-7f) << "r " << r << " frame " << i;
    }

    // At and below 20 Hz the zeros stay at 20 Hz.
    EXPECT_LT(dB(gainAt(gen(kNotch, -1.0f, 1.0f), 20.0)), -60.0);
    auto floor = makeFilter(gen(kNotch, -1.0f, 0.8f)); // about 8 Hz
    auto zero = makeFilter(gen(kNotch, -kInf, 0.8f));
    floor->feed(0, x);
    zero->feed(0, x);
    EXPECT_EQ(floor->render0(512), zero->render0(512));
}

TEST(UGGenFilterTest, OtherTypeValuesKeepTheSectionInUse)
{
    struct Case
    {
        // The first value builds the filter; the others are sent in order as events before
        // anything is rendered.
        std::vector<std::int32_t> events;
        std::int32_t behavesAs;
    };
    // Types 0, 1 and 3 choose the section; any other value keeps it, and a
    // first-order section then takes its highpass form.
    const Case cases[] = {
        {{kLowpass, 5}, kHighpass},
        {{kNotch, 5}, kNotch},
        {{kNotch, -1, kLowpass}, kLowpass},
        {{kHighpass, 2}, kHighpass},
    };
    const std::vector<float> x = sine(2500.0, 400);
    for (const Case& c : cases)
    {
        // The nonzero resonance matters: at 0 the two-zero section would merely pass its input.
        auto reference = makeFilter(gen(c.behavesAs, 0.2f, 0.7f));
        reference->feed(0, x);
        auto h = makeFilter(gen(c.events.front(), 0.2f, 0.7f));
        for (std::size_t e = 1; e < c.events.size(); ++e)
            h->send(Event().initFilterType(c.events[e]));
        h->feed(0, x);
        EXPECT_EQ(h->render0(400), reference->render0(400)) << "as " << c.behavesAs;
    }
}

} // namespace
} // namespace norl::test
