/*
 * Checks the divide module through shared helpers: a table of single renders, a feedback loop
 * compared with a scalar recursion, and constants compared with the same value marked varying.
 * Input 0 is the dividend and input 1 the divisor; an unconnected input takes the event value
 * instead.
 */
#include "arith_test_support.h"
#include "norl/module/norl_module_types.h"

#include <cmath>

namespace norl::test
{
namespace
{

TEST(UG2DivideTest, QuotientsAndTheZeroDivisor)
{
    const Event c1 = floatEvent(kValue, 1.0f);
    // The limit is inclusive: -1e-6 yields 0 while -2e-6 still divides, 5 / -2e-6 = -2.5e6. A
    // near-zero event divisor makes the output silent, but a near-zero constant input keeps the
    // constant mark.
    const std::vector<Case> cases = {
        {"a / b, divisors near 0 give 0",
         {varying({1, 2, 3, 4, 5}), varying({2, 1e-7f, -1e-6f, 0.5f, -2e-6f})},
         {},
         Mark::varying,
         {0.5f, 0, 0, 8, 5 / -2e-6f}},
        {"constant divisor 1e-7", {constant(1), constant(1e-7f)}, {}, Mark::constant, {0, 0}},
        {"constant quotient", {constant(3), constant(-4)}, {}, Mark::constant, {-0.75f, -0.75f}},
        {"c / b", {unconnected(), varying({2, 4, 0})}, {c1}, Mark::varying, {0.5f, 0.25f, 0}},
        {"tiny c / b is not silent",
         {unconnected(), varying({0.5f})},
         {floatEvent(kValue, 1e-6f)},
         Mark::varying,
         {2e-6f}},
        {"c / silent b", {unconnected(), silent()}, {c1}, Mark::silent, {0, 0}},
        {"a / c",
         {varying({1, 2}), unconnected()},
         {floatEvent(kValue, 4.0f)},
         Mark::varying,
         {0.25f, 0.5f}},
        {"a / tiny c",
         {varying({1, 2}), unconnected()},
         {floatEvent(kValue, 1e-7f)},
         Mark::silent,
         {0, 0}},
        {"silent a", {silent(), varying({1, 2})}, {}, Mark::silent, {0, 0}},
        {"silent b", {varying({1, 2}), silent()}, {}, Mark::silent, {0, 0}},
        {"unmarked a", {unmarked({1, 2}), constant(2)}, {}, Mark::unmarked, {0.5f, 1}},
    };
    for (const Case& c : cases)
        expectCase(kType2Divide, c);
}

TEST(UG2DivideTest, RendersFrameByFrameInACycle)
{
    // y[n] = y[n-1] / x[n] + 1e-8, and 1e-8 where the divisor is near 0.
    ModuleHarness h(kType2Divide);
    // Dividing by 0.5 doubles the state, so from y = 0 the frames run 1, 3, 7, 15 times the guard,
    // and the 1e-7 at index 4 drops them back to 1. The callback indexes x by n, so the frame
    // count must not exceed its length.
    const std::vector<float> x = {0.5f, 0.5f, 0.5f, 0.5f, 1e-7f, 0.5f, 0.5f, 0.25f, 0.5f, 0.5f};
    h.feed(1, x);
    feedBack(h, 0);
    expectRecursion(h, 10, 4,
                    [&](float y, int n)
                    {
                        const float d = x[static_cast<std::size_t>(n)];
                        return (std::fabs(d) <= 1e-6f ? 0.0f : y / d) + kDenormalGuard;
                    });
}

TEST(UG2DivideTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    for (const float divisor : {0.7f, 1e-7f, -1e-6f})
        expectSameFramesAsConstant(kType2Divide, {varying({0.1f, -0.2f}), silent()}, 1, divisor);
    expectSameFramesAsConstant(kType2Divide, {silent(), varying({0.1f, -0.2f, 0})}, 0, 3.0f);
    // Input 0 is unconnected here, so the event value is the dividend: 0.25 / 0.3.
    expectSameFramesAsConstant(kType2Divide, {unconnected(), silent()}, 1, 0.3f,
                               {floatEvent(kValue, 0.25f)});
}

} // namespace
} // namespace norl::test
