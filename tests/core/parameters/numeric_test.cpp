/*
 * Pins down the edge cases of the free numeric helpers with inputs worked out by hand: rounding
 * ties, step boundaries, comparison tolerance, float to int conversion and proportional fitting.
 * The tests share no state and can run in any order.
 */
#include "core/parameters/numeric.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora
{

namespace
{
TEST(RoundToDecimals, RoundsHalfAwayFromZeroAndNeverShowsMinusZero)
{
    // 0.125 and 2.5 are exact in binary, so those rows are real ties and not decimals that merely
    // look like one. -0.004 rounds to zero at two decimals and has to lose its sign with its
    // digits.
    const struct
    {
        float value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.125f, 2, "0.13"}, // exactly half: printf alone would give 0.12
        {-0.125f, 2, "-0.13"},  {2.5f, 0, "3"},        {-2.5f, 0, "-3"},
        {-0.004f, 2, "0.00"},   {-0.0f, 1, "0.0"},     {1234.5678f, 1, "1234.6"},
        {100.0f, 3, "100.000"}, {-40.0f, 2, "-40.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundToDecimals(c.value, c.decimals), juce::String(c.text))
            << c.value << " " << c.decimals;
}

TEST(Steps, TheStepTestAndStepFractions)
{
    // The first argument is the top step, so 4 means five steps, each 0.2 wide, and the second one
    // begins at 0.2.
    EXPECT_FALSE(selectsStepAboveFirst(4, 0.0f));
    EXPECT_FALSE(selectsStepAboveFirst(4, 0.19f));
    EXPECT_TRUE(selectsStepAboveFirst(4, 0.2f));
    EXPECT_FALSE(selectsStepAboveFirst(0, 1.0f)); // a single step
    // A step's value is its share of the top step: 3 / 4.
    EXPECT_EQ(stepToNormalised(3, 4), 0.75f);
}

TEST(FloatsEqual, WithinOneMillionth)
{
    EXPECT_TRUE(floatsEqual(0.5f, 0.5f + 9e-7f));
    EXPECT_FALSE(floatsEqual(0.5f, 0.5f + 1.2e-6f));
}

TEST(TruncateToInt, SaturatesAndTakesNaNAsZero)
{
    EXPECT_EQ(truncateToInt(-2.7f), -2);
    // A plain cast of NaN or of a float beyond the int range is undefined behaviour in C++, hence
    // a defined result for both.
    EXPECT_EQ(truncateToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(truncateToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(truncateToInt(-std::numeric_limits<float>::infinity()),
              std::numeric_limits<int>::min());
}

TEST(FitRectangle, KeepsTheSourceProportionsCentredOnTheTarget)
{
    const juce::Rectangle<float> target{10.0f, 20.0f, 300.0f, 100.0f};
    // Taller than wide: the width is divided by the ratio, the height is the target's.
    EXPECT_EQ(fitRectangle({0.0f, 0.0f, 100.0f, 200.0f}, target),
              juce::Rectangle<float>(85.0f, 20.0f, 150.0f, 100.0f));
    // Wider than tall: the target's width, the height times the ratio.
    EXPECT_EQ(fitRectangle({5.0f, 5.0f, 200.0f, 100.0f}, target),
              juce::Rectangle<float>(10.0f, 45.0f, 300.0f, 50.0f));
    // At ratio 1 neither side is shortened, so the whole 300 by 100 target comes back.
    EXPECT_EQ(fitRectangle({0.0f, 0.0f, 50.0f, 50.0f}, target), target);
}
} // namespace

} // namespace velmora
