/*
 * Checks the wrap of a signal into a modulus set by event, first value by value through wrapOnce,
 * which builds a new module for each call, then for the state marks of the output on one module
 * that is fed again and again.
 */
#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <cmath>

namespace norl::test
{
namespace
{

float wrapOnce(float modulus, float x, Mark mark)
{
    ModuleHarness h(kTypeWrap);
    h.send(Event().initValue(modulus)).feed(0, {x}, mark);
    return h.render0(1)[0];
}

TEST(UGWrapTest, WrapsIntoTheModulus)
{
    struct Case
    {
        float m, x, expected;
    };
    // The finite results for a non-zero m follow one rule: take the remainder of x / m truncated
    // toward zero, then add m if the quotient is negative. So -0.25 gives -0.25 + 1 = 0.75, and -1
    // gives 0 + 1 = 1.
    const std::vector<Case> cases = {
        {1.0f, 2.25f, 0.25f},
        {1.0f, -0.25f, 0.75f},
        {1.0f, -1.0f, 1.0f}, // a negative whole multiple gives m itself
        {1.0f, 0.0f, 0.0f},
        {2.5f, 6.0f, 1.0f},
        {-1.0f, 0.25f, -0.75f},
        {0.0f, 3.7f, 3.7f}, // m = 0 passes x through
        {0.0f, -1e30f, -1e30f},
        // Quotients beyond an int32 take the exact remainder.
        {1.0f, 3e9f, 0.0f},
        {1.0f, -3e9f, 1.0f},
        {1.0f, 1e30f, 0.0f},
        {0.5f, 2147483648.0f, 0.0f},
        // Not finite in, not a number out.
        {1.0f, NAN, NAN},
        {0.0f, NAN, NAN},
        {1.0f, INFINITY, NAN},
        {1.0f, -INFINITY, NAN},
        {NAN, 0.5f, NAN},
    };
    for (const Case& c : cases)
        for (const Mark mark : {Mark::varying, Mark::constant})
        {
            const float y = wrapOnce(c.m, c.x, mark);
            // NaN compares unequal to itself, so it needs its own check.
            if (std::isnan(c.expected))
                EXPECT_TRUE(std::isnan(y)) << c.m << " " << c.x;
            else
                EXPECT_EQ(y, c.expected) << c.m << " " << c.x;
        }
}

TEST(UGWrapTest, HugeQuotientsStayInRange)
{
    // 1e7 / 0.001 is about 1e10, beyond an int32. Both bounds are inclusive, since m itself is a
    // valid result.
    const float m = 0.001f;
    for (const float x : {1e7f, -1e7f, 3e20f, -3e20f})
    {
        const float y = wrapOnce(m, x, Mark::varying);
        EXPECT_GE(y, 0.0f) << x;
        EXPECT_LE(y, m) << x;
    }
}

TEST(UGWrapTest, OutputStateFollowsTheInput)
{
    // No modulus is sent: the results below rest on a default of 1.
    ModuleHarness h(kTypeWrap);
    h.feed(0, {}, Mark::silent);
    h.render(4);
    EXPECT_TRUE(h.module().output(0).isSilent());

    h.feedConstant(0, 1.5f);
    EXPECT_EQ(h.render0(4), std::vector<float>(4, 0.5f));
    EXPECT_TRUE(h.module().output(0).isConstant());

    h.feed(0, {0.5f, 1.5f, 2.75f, -3.5f, 1e30f, 4.0f});
    EXPECT_EQ(h.render0(6), (std::vector<float>{0.5f, 0.5f, 0.75f, 0.5f, 0.0f, 0.0f}));
    EXPECT_TRUE(h.module().output(0).isVarying());

    h.feed(0, {2.5f}, Mark::unmarked);
    h.render(4);
    EXPECT_FALSE(h.module().output(0).isVarying() || h.module().output(0).isConstant());
}

} // namespace
} // namespace norl::test
