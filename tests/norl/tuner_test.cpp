#include "norl/voice/norl_tuner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace norl
{
namespace
{

/// The equal-tempered curve that both tuners approximate: each 1/64 of
/// pitch is a semitone, and pitch 5/64 is 440 Hz (one octave up for C5).
double equalTempered(double pitch, double octaves)
{
    return 440.0 * std::exp2((64.0 * pitch - 5.0) / 12.0 + octaves);
}

constexpr double kTolerance = 2e-4; // 0.02%

TEST(TunerTest, KnownNotes)
{
    const Tuner_Standard standard;
    const Tuner_Standard_C5 octaveUp;
    EXPECT_NEAR(standard.toHz(0.0f), 329.63, 329.63 * kTolerance);
    EXPECT_NEAR(standard.toHz(5.0f / 64.0f), 440.0, 440.0 * kTolerance);
    EXPECT_NEAR(octaveUp.toHz(0.0f), 659.26, 659.26 * kTolerance);
}

/// The cubic that stands for 2^f within each octave, f in [0, 1), over the true 2^f: the
/// tuners' own error, 0 at the octaves and at most 0.015 % (near f = 0.12).
double cubicError(double octaves)
{
    const double f = octaves - std::floor(octaves);
    const double q = ((0.079440236 * f + 0.22449434) * f + 0.69606566) * f + 1.0;
    return q / std::exp2(f);
}

TEST(TunerTest, FollowsTheEqualTemperedCurveAcrossTheRange)
{
    const Tuner_Standard standard;
    const Tuner_Standard_C5 octaveUp;
    // Every 1/7 semitone from four octaves down to five up, so that the
    // fraction of the fast exponential is sampled across its whole range.
    for (int step = -7 * 48; step <= 7 * 60; ++step)
    {
        const double pitch = step / (7.0 * 64.0);
        const auto p = static_cast<float>(pitch);
        SCOPED_TRACE(pitch);
        const double standardHz = equalTempered(p, 0.0);
        const double octaveUpHz = equalTempered(p, 1.0);
        EXPECT_NEAR(standard.toHz(p), standardHz, standardHz * kTolerance);
        EXPECT_NEAR(octaveUp.toHz(p), octaveUpHz, octaveUpHz * kTolerance);

        // Beyond that tolerance, the pitch is exact and the error is the cubic's alone, to the
        // rounding of floats: the frequencies the filters and their displays agree on.
        const double octaves = (64.0 * p - 5.0) / 12.0; // above 440 Hz
        EXPECT_NEAR(standard.toHz(p) / standardHz, cubicError(octaves), 2e-6);
        EXPECT_NEAR(octaveUp.toHz(p) / octaveUpHz, cubicError(octaves + 1.0), 2e-6);
    }
}

} // namespace
} // namespace norl
