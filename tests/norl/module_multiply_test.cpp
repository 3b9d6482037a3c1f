/*
 * A table of cases covers the product of two inputs, the value c that stands in when the second
 * input is unconnected, and the state the output is marked with. Two further tests close a loop
 * through the module and compare constant inputs with varying ones.
 */
#include "arith_test_support.h"
#include "norl/module/norl_module_types.h"

namespace norl::test
{
namespace
{

// Within 1e-6 of 1 but not 1: a product would round, a copy does not.
constexpr float kNearlyOne = 1.0000005f;

TEST(UG2MultiplyTest, ProductsShortcutsAndSilence)
{
    const Event cHalf = floatEvent(kValue, 0.5f);
    const Event cNearlyOne = floatEvent(kValue, kNearlyOne);
    // A row holds a name, the inputs a and b, the events to send, and the expected state and
    // frames. With no event c is 0, hence the silence in "c zero". In the row after it 1e9 * 5e-7
    // would be 500, so the silence follows from c alone, however large a is. Two constants are
    // multiplied even if one is near 1.
    const std::vector<Case> cases = {
        {"a * b",
         {varying({1, 2, -3}), varying({0.5f, 0.5f, 2})},
         {},
         Mark::varying,
         {0.5f, 1, -6}},
        {"constant a scales b", {constant(3), varying({1, 0.5f})}, {}, Mark::varying, {3, 1.5f}},
        {"constant a near 1 copies b",
         {constant(kNearlyOne), varying({0.3f, 0.7f})},
         {},
         Mark::varying,
         {0.3f, 0.7f}},
        {"constant b near 1 copies a",
         {unmarked({0.3f, 0.7f}), constant(kNearlyOne)},
         {},
         Mark::unmarked,
         {0.3f, 0.7f}},
        {"a * c", {varying({1, 2}), unconnected()}, {cHalf}, Mark::varying, {0.5f, 1}},
        {"c near 1 copies a",
         {varying({0.3f, 0.7f}), unconnected()},
         {cNearlyOne},
         Mark::varying,
         {0.3f, 0.7f}},
        {"c zero", {varying({1, 2}), unconnected()}, {}, Mark::silent, {0, 0}},
        {"c within 1e-6 of 0",
         {varying({1e9f, 2}), unconnected()},
         {floatEvent(kValue, 5e-7f)},
         Mark::silent,
         {0, 0}},
        {"silent a, c", {silent(), unconnected()}, {cHalf}, Mark::silent, {0, 0}},
        {"silent a", {silent(), varying({1, 2})}, {}, Mark::silent, {0, 0}},
        {"silent b", {varying({1, 2}), silent()}, {}, Mark::silent, {0, 0}},
        {"both constant", {constant(2), constant(3)}, {}, Mark::constant, {6, 6}},
        {"both constant, no shortcut",
         {constant(kNearlyOne), constant(0.3f)},
         {},
         Mark::constant,
         {kNearlyOne * 0.3f, kNearlyOne * 0.3f}},
    };
    for (const Case& c : cases)
        expectCase(kType2Multiply, c);
}

TEST(UG2MultiplyTest, RendersFrameByFrameInACycle)
{
    // y[n] = x[n] * y[n-1] + 1e-8: only the guard starts it growing.
    ModuleHarness h(kType2Multiply);
    // From 0 the first frames are 1e-8, 3 * 1e-8 + 1e-8 = 4e-8 and 2 * 4e-8 + 1e-8 = 9e-8. Without
    // the guard the loop would stay at 0.
    const std::vector<float> x = {3, 3, 2, 3, 3, 2, 3, 3, 2, 3, 3, 2};
    h.feed(0, x);
    feedBack(h, 1);
    expectRecursion(h, 12, 5,
                    [&](float y, int n)
                    { return x[static_cast<std::size_t>(n)] * y + kDenormalGuard; });
}

TEST(UG2MultiplyTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    expectSameFramesAsConstant(kType2Multiply, {varying({0.1f, -0.2f}), silent()}, 1, 0.7f);
    // Exactly 1, not kNearlyOne: a constant near 1 copies the other input, and only for 1 itself
    // is that copy the same as the product.
    expectSameFramesAsConstant(kType2Multiply, {silent(), varying({0.1f, -0.2f})}, 0, 1.0f);
    expectSameFramesAsConstant(kType2Multiply, {silent(), unconnected()}, 0, 0.3f,
                               {floatEvent(kValue, 0.25f)});
}

} // namespace
} // namespace norl::test
