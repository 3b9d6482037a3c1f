/*
 * Checks the compare module, which writes 1 or 0 per frame for a test of input a against b. The
 * tests cover the result of each mode, the state marked on the output, frame-by-frame rendering in
 * a feedback cycle, and equal results for a constant operand and the same value marked varying.
 */
#include "arith_test_support.h"
#include "norl/module/norl_module_types.h"

#include <cmath>

namespace norl::test
{
namespace
{

TEST(UGCompareTest, EveryModeAgainstAConstantB)
{
    struct ModeCase
    {
        std::int32_t mode;
        std::vector<float> frames;
    };
    // a = 1, 2, 3, 2 + 5e-7, NaN against b = 2.
    const std::vector<ModeCase> modes = {
        {0, {0, 1, 0, 1, 0}}, {1, {1, 0, 1, 0, 1}},  {2, {1, 0, 0, 0, 0}},
        {3, {0, 0, 1, 1, 0}}, {4, {1, 1, 0, 0, 0}},  {5, {0, 1, 1, 1, 0}},
        {7, {0, 1, 0, 1, 0}}, {-1, {0, 1, 0, 1, 0}}, {6, {0, 1, 0, 1, 0}},
    };
    // Modes 0 and 1 compare with a tolerance, so 2.0000005 counts as equal to 2, while modes 2 to
    // 5 (<, >, <=, >=) tell the two apart. NaN gives 1 only in mode 1. The values 6, 7 and -1 act
    // as mode 0.
    for (const ModeCase& m : modes)
        expectCase(kTypeCompare, {"mode " + std::to_string(m.mode),
                                  {varying({1, 2, 3, 2.0000005f, NAN}), constant(2)},
                                  {intEvent(kCompareMode, m.mode)},
                                  Mark::varying,
                                  m.frames});
}

TEST(UGCompareTest, ConstantOperandAndOutputStates)
{
    const Event greater = intEvent(kCompareMode, 3);
    const std::vector<Case> cases = {
        {"two silent inputs, mode 0", {silent(), silent()}, {}, Mark::constant, {1, 1}},
        {"never silent", {silent(), silent()}, {intEvent(kCompareMode, 2)}, Mark::constant, {0, 0}},
        {"a > c", {varying({1, 3})}, {greater, floatEvent(kValue, 2)}, Mark::varying, {0, 1}},
        {"constant a > c",
         {constant(3), unconnected()},
         {greater, floatEvent(kValue, 2)},
         Mark::constant,
         {1, 1}},
        {"varying b", {constant(2), varying({1, 3})}, {greater}, Mark::varying, {1, 0}},
        {"unmarked b", {constant(2), unmarked({1, 3})}, {greater}, Mark::unmarked, {1, 0}},
    };
    for (Case c : cases)
    {
        // With b unconnected, the value sent as kValue takes its place, so 3 > 2 gives 1.
        if (c.inputs.size() < 2)
            c.inputs.push_back(unconnected());
        expectCase(kTypeCompare, c);
    }
}

TEST(UGCompareTest, RendersFrameByFrameInACycle)
{
    // y[n] = y[n-1] < x[n].
    ModuleHarness h(kTypeCompare);
    // From y = 0, an input of 0.5 toggles the output and 2 holds it at 1: 1, 0, 1, 1, 0, 1, 1, 0,
    // 1. Feedback stuck at 0 for the whole block would give 1 everywhere.
    const std::vector<float> x = {0.5f, 0.5f, 2, 2, 0.5f, 0.5f, 2, 0.5f, 2};
    h.feed(1, x).send(intEvent(kCompareMode, 2));
    feedBack(h, 0);
    expectRecursion(
        h, 9, 4, [&](float y, int n) { return y < x[static_cast<std::size_t>(n)] ? 1.0f : 0.0f; });
}

TEST(UGCompareTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    for (const std::int32_t mode : {0, 1, 2, 3, 4, 5})
    {
        const std::vector<Event> events = {intEvent(kCompareMode, mode)};
        const Operand a = varying({1, 2, 3, NAN});
        expectSameFramesAsConstant(kTypeCompare, {a, silent()}, 1, 2.0f, events);
        expectSameFramesAsConstant(kTypeCompare, {silent(), a}, 0, 2.0f, events);
    }
}

} // namespace
} // namespace norl::test
