/*
 * Checks subtraction of input 1 from input 0, where an event value c stands in for an unconnected
 * operand. Each case lists the inputs, the events, the expected mark and the expected frames;
 * shared helpers render and compare them. Further tests close a feedback cycle and check that
 * marking an operand as constant does not change the frames.
 */
#include "arith_test_support.h"
#include "norl/module/norl_module_types.h"

namespace norl::test
{
namespace
{

TEST(UG2SubtractTest, ConstantOperandStandsInForEitherInput)
{
    const Event c1 = floatEvent(kValue, 1.0f);
    const Event cQuarter = floatEvent(kValue, 0.25f);
    const Event cTiny = floatEvent(kValue, 5e-7f);
    const Event cZero = floatEvent(kValue, 0.0f);
    const Event cHalf = floatEvent(kValue, 0.5f);
    const Event c2 = floatEvent(kValue, 2.0f);
    // When both inputs are connected c is ignored, as in the silent case with c = 2. When neither
    // is, c takes the place of a, and b counts as 0. A c as small as 5e-7 on the right is dropped:
    // subtracting it from 1e-3 would give 0.0009995.
    const std::vector<Case> cases = {
        {"a - b", {varying({1, 2, 3}), constant(0.5f)}, {}, Mark::varying, {0.5f, 1.5f, 2.5f}},
        {"c - b",
         {unconnected(), varying({0.25f, 0.5f, 2})},
         {c1},
         Mark::varying,
         {0.75f, 0.5f, -1}},
        {"a - c", {varying({1, 2}), unconnected()}, {cQuarter}, Mark::varying, {0.75f, 1.75f}},
        {"a - tiny c is a, unrounded",
         {varying({1e-3f, -2e-3f}), unconnected()},
         {cTiny},
         Mark::varying,
         {1e-3f, -2e-3f}},
        {"unmarked a", {unmarked({1, 2}), constant(1)}, {}, Mark::unmarked, {0, 1}},
        {"both silent", {silent(), silent()}, {c2}, Mark::silent, {0, 0}},
        {"silent a", {silent(), constant(2)}, {}, Mark::constant, {-2, -2}},
        {"c - silent b, c zero", {unconnected(), silent()}, {cZero}, Mark::silent, {0, 0}},
        {"c - silent b", {unconnected(), silent()}, {cHalf}, Mark::constant, {0.5f, 0.5f}},
        {"silent a - c, c zero", {silent(), unconnected()}, {cZero}, Mark::silent, {0, 0}},
        {"silent a - c", {silent(), unconnected()}, {cHalf}, Mark::constant, {-0.5f, -0.5f}},
        {"neither connected: c - 0", {unconnected(), unconnected()}, {c2}, Mark::constant, {2, 2}},
    };
    for (const Case& c : cases)
        expectCase(kType2Subtract, c);
}

TEST(UG2SubtractTest, RendersFrameByFrameInACycle)
{
    // y[n] = x[n] - y[n-1], across sub-blocks.
    ModuleHarness h(kType2Subtract);
    // With these inputs the outputs are 1, 1, 2, 3, 5, 8 and so on, apart from the guard: 2 - 1 =
    // 1, 3 - 1 = 2, 5 - 2 = 3. A delay of the wrong length would break the series at once.
    const std::vector<float> x = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233};
    h.feed(0, x);
    feedBack(h, 1);
    expectRecursion(h, 12, 5,
                    [&](float y, int n)
                    { return x[static_cast<std::size_t>(n)] - y + kDenormalGuard; });
}

TEST(UG2SubtractTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    // The silent entry only holds the place of the operand under test, here input 1, which gets
    // the value 0.7.
    expectSameFramesAsConstant(kType2Subtract, {varying({0.1f, 0.2f}), silent()}, 1, 0.7f);
    expectSameFramesAsConstant(kType2Subtract, {silent(), varying({0.1f, 0.2f})}, 0, -3.0f);
    expectSameFramesAsConstant(kType2Subtract, {silent(), unconnected()}, 0, 0.3f,
                               {floatEvent(kValue, 0.25f)});
    expectSameFramesAsConstant(kType2Subtract, {unconnected(), silent()}, 1, 0.3f,
                               {floatEvent(kValue, 5e-7f)});
}

} // namespace
} // namespace norl::test
