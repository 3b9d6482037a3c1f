/*
 * Checks the conversion between a parameter's normalised position and its scaled value, and back,
 * for each curve, with ranges that don't start at zero. The round trips use hand-worked points,
 * and the rest pins down what comes out where no curve or no inverse exists: zero forwards, not a
 * number backwards.
 */
#include "core/parameters/scaling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora
{

namespace
{
TEST(Scaling, Names)
{
    const struct
    {
        int kind;
        const char* name;
    } cases[] = {{0, "null"},     {1, "linear"}, {2, "squared"}, {3, "squareroot"}, {4, "cubed"},
                 {5, "cuberoot"}, {6, "enum"},   {7, ""},        {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(scalingName(static_cast<ScalingKind>(c.kind)), juce::String(c.name)) << c.kind;
}

// Worked over the span of 46 from -40 to 6: squared takes 0.5 to 0.25, and 0.25 * 46 - 40 is
// -28.5.
TEST(Scaling, EachCurveOverAnOffsetRangeAndBack)
{
    constexpr float min = -40.0f;
    constexpr float max = 6.0f;
    const struct
    {
        ScalingKind kind;
        float x, v;
    } cases[] = {
        {ScalingKind::linear, 0.5f, -17.0f},      {ScalingKind::squared, 0.5f, -28.5f},
        {ScalingKind::squareRoot, 0.25f, -17.0f}, {ScalingKind::cubed, 0.5f, -34.25f},
        {ScalingKind::cubeRoot, 0.125f, -17.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(scaleNormalised(c.kind, c.x, min, max), c.v, 1e-4f) << scalingName(c.kind);
        EXPECT_NEAR(normaliseScaled(c.kind, c.v, min, max), c.x, 1e-6f) << scalingName(c.kind);
        EXPECT_EQ(scaleNormalised(c.kind, 0.0f, min, max), min);
        EXPECT_NEAR(scaleNormalised(c.kind, 1.0f, min, max), max, 1e-5f);
    }
}

TEST(Scaling, EnumStepsNullAndUnknownKinds)
{
    EXPECT_EQ(scaleNormalised(ScalingKind::enumeration, 0.59f, 0.0f, 4.0f), 2.0f);
    EXPECT_EQ(scaleNormalised(ScalingKind::enumeration, 1.0f, 0.0f, 4.9f), 4.0f);
    // 0.19 * 4 is 0.76, which rounding to the nearest step would make 1; the step must still be 0.
    EXPECT_EQ(enumStep(0.19f, 4), 0);
    EXPECT_EQ(scaleNormalised(ScalingKind::null, 0.7f, 10.0f, 20.0f), 0.0f);
    EXPECT_EQ(scaleNormalised(static_cast<ScalingKind>(9), 0.7f, 10.0f, 20.0f), 0.0f);
    EXPECT_TRUE(std::isnan(normaliseScaled(ScalingKind::enumeration, 2.0f, 0.0f, 4.0f)));
    // Values below the minimum have no root.
    EXPECT_TRUE(std::isnan(normaliseScaled(ScalingKind::squared, -50.0f, -40.0f, 6.0f)));
    // A negative number has a real cube root, but the inverse must refuse it here as the square
    // does.
    EXPECT_TRUE(std::isnan(normaliseScaled(ScalingKind::cubed, -50.0f, -40.0f, 6.0f)));
}
} // namespace

} // namespace velmora
