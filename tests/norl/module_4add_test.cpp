/*
 * Checks the four-input adder by the frames it renders and the mark it leaves on its output. A
 * table covers mixes of input marks, a feedback loop covers frame-by-frame rendering, and the last
 * test expects equal frames however a fixed operand is marked.
 */
#include "arith_test_support.h"
#include "norl/module/norl_module_types.h"

namespace norl::test
{
namespace
{

TEST(UG4AddTest, SumsWithTheRightOutputState)
{
    // A short varying operand holds its last value, so the second frame of "all varying" is 2 + 20
    // + 100 + 0.5 = 122.5.
    const std::vector<Case> cases = {
        {"constant, varying, silent, constant",
         {constant(1), varying({0.5f, -1}), silent(), constant(2)},
         {},
         Mark::varying,
         {3.5f, 2}},
        {"all varying",
         {varying({1, 2}), varying({10, 20}), varying({100}), varying({0.5f})},
         {},
         Mark::varying,
         {111.5f, 122.5f}},
        {"all constant",
         {constant(1), constant(2), constant(3), constant(4)},
         {},
         Mark::constant,
         {10, 10}},
        {"all silent", {silent(), silent(), silent(), silent()}, {}, Mark::silent, {0, 0}},
        {"silent and unmarked",
         {silent(), unmarked({1, 2}), silent(), silent()},
         {},
         Mark::unmarked,
         {1, 2}},
        // Left to right this would be (1e8 + 1) - 1e8 = 0.
        {"constants are summed first",
         {constant(1e8f), varying({1}), constant(-1e8f), silent()},
         {},
         Mark::varying,
         {1, 1}},
    };
    for (const Case& c : cases)
        expectCase(kType4Add, c);
}

TEST(UG4AddTest, RendersFrameByFrameInACycle)
{
    // y[n] = x[n] + y[n-1] + 0.25 + 0 + 1e-8, summed left to right.
    ModuleHarness h(kType4Add);
    const std::vector<float> x = {1, -2, 3, -4, 5, -6, 7, -8, 9, -10, 11};
    h.feed(0, x).feedConstant(2, 0.25f);
    feedBack(h, 1);
    // Float rounding depends on the order of the additions, so the lambda adds in input order; its
    // 0.0f stands for input 3, which is not fed.
    expectRecursion(h, 11, 4,
                    [&](float y, int n)
                    { return x[static_cast<std::size_t>(n)] + y + 0.25f + 0.0f + kDenormalGuard; });
}

TEST(UG4AddTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    // With the other inputs silent or holding sums that are exact in floats.
    for (int index = 0; index < 4; ++index)
    {
        std::vector<Operand> inputs(4, silent());
        inputs[static_cast<std::size_t>((index + 1) % 4)] = varying({0.5f, -0.25f, 4});
        inputs[static_cast<std::size_t>((index + 2) % 4)] = constant(2);
        // Adding 0.75 to 2 first or last gives the same bits, 3.25 for the 0.5 frame, so summing
        // constants first cannot show.
        expectSameFramesAsConstant(kType4Add, inputs, index, 0.75f);
    }
}

} // namespace
} // namespace norl::test
