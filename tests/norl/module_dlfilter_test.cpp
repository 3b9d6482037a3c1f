#include "filter_measure.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace norl::test
{
namespace
{

constexpr std::int32_t kLowpass = 0;
constexpr std::int32_t kHighpass = 1;
constexpr std::int32_t kBandpass = 2;

Tuning dl(std::int32_t type, float pitch, float resonance = 0.0f)
{
    return {kTypeDLFilter, type, pitch, resonance};
}

TEST(UGDLFilterTest, DirectCurrentPassesOnlyTheLowpassAtFourTimesTheGain)
{
    // Each section's input sum doubles a constant and its lowpass passes it.
    for (const float res : {0.0f, 0.5f, 0.9f})
    {
        SCOPED_TRACE("res " + std::to_string(res));
        const float r = std::max(res, 1e-5f);
        auto h = makeFilter(dl(kLowpass, 0.5f, res));
        h->feed(0, {1.0f}, Mark::constant);
        EXPECT_NEAR(h->render0(20000).back(), 4.0f * 0.24f / (4.0f * r + 1.0f), 1e-4f);

        // Another type value keeps the lowpass taps but takes the other gain,
        // from the very next frame.
        h->send(Event().initFilterType(7));
        EXPECT_NEAR(h->render0(1).back(), 4.0f * 0.24f / (2.0f * r + 1.0f), 1e-4f);

        for (const std::int32_t type : {kHighpass, kBandpass})
        {
            h->send(Event().initFilterType(type));
            EXPECT_NEAR(h->render0(20000).back(), 0.0f, 1e-4f) << "type " << type;
        }
    }
}

TEST(UGDLFilterTest, SlopesAreFourPolesForLowAndHighpassAndTwoEachSideForBandpass)
{
    struct Case
    {
        std::int32_t type;
        float pitch;
        double from; ///< times the tuned frequency; the octave above is measured too
        double dBPerOctave;
    };
    const Case cases[] = {
        {kLowpass, 0.0f, 8.0, -24.0},
        {kHighpass, 0.5f, 1.0 / 64.0, 24.0},
        {kBandpass, 0.5f, 1.0 / 64.0, 12.0},
        {kBandpass, 0.0f, 8.0, -12.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("type " + std::to_string(c.type) + " from " + std::to_string(c.from));
        const double f = tunedHz(c.pitch) * c.from;
        const double slope =
            dB(gainAt(dl(c.type, c.pitch), 2.0 * f) / gainAt(dl(c.type, c.pitch), f));
        EXPECT_NEAR(slope, c.dBPerOctave, 1.5);
    }
}

TEST(UGDLFilterTest, ResonancePeaksJustBelowTheTunedFrequency)
{
    for (const std::int32_t type : {kLowpass, kBandpass})
        for (const float pitch : {0.0f, 0.5f})
        {
            SCOPED_TRACE("type " + std::to_string(type) + " pitch " + std::to_string(pitch));
            const double f = tunedHz(pitch);
            auto peak = [&](float res)
            {
                std::pair<double, double> best{0.0, 0.0}; // gain, frequency
                for (double hz = f / 8.0; hz < 2.0 * f; hz *= std::pow(2.0, 1.0 / 12.0))
                    best = std::max(best, {gainAt(dl(type, pitch, res), hz), hz});
                return best;
            };
            const auto [gain, at] = peak(0.9f);
            EXPECT_GT(at, 0.8 * f);
            EXPECT_LT(at, 1.1 * f);
            if (type == kLowpass)
            {
                const double dc = 4.0 * 0.24 / (4.0 * 0.9 + 1.0);
                EXPECT_GT(dB(gain / dc), 20.0);
                // Without resonance the lowpass falls from the start.
                EXPECT_NEAR(peak(0.0f).second, f / 8.0, 1e-9);
            }
        }
}

TEST(UGDLFilterTest, FullCutoffBlendsTheLastColumnOnly)
{
    // At cutoff 1 the blend's right-hand entries lie in the next row (and one
    // past the table) and must weigh nothing. Columns 9 and 10 of the tables'
    // last two rows are equal, so a cutoff just below 1 gives the same filter.
    const float pitch = 1.0f;
    const float exact = 2.0f * static_cast<float>(tunedHz(pitch));
    const std::vector<float> x = sine(1000.0, 2000, exact);
    std::vector<std::vector<float>> outputs;
    for (const float rate : {exact, exact / 0.99999f})
    {
        auto h = makeFilter(dl(kLowpass, pitch, 0.95f), rate);
        h->feed(0, x);
        outputs.push_back(h->render0(2000));
    }
    EXPECT_LT(maxDifference(outputs[0], outputs[1]), 1e-4f);
    for (const float y : outputs[0])
        ASSERT_TRUE(std::isfinite(y));
}

TEST(UGDLFilterTest, TheFirstCoefficientsAreMadeEvenAtZeroHertz)
{
    // At 0 Hz the highpass is close to the two input sums alone: 0.24 (1 + z^-1)^2.
    auto h = makeFilter(dl(kHighpass, -1e30f, 0.0f));
    const std::vector<float> x = sine(3000.0, 200);
    h->feed(0, x);
    const std::vector<float> y = h->render0(200);
    for (std::size_t i = 2; i < y.size(); ++i)
        ASSERT_NEAR(y[i], 0.24f * (x[i] + 2.0f * x[i - 1] + x[i - 2]), 1e-3f) << i;
}

} // namespace
} // namespace norl::test
