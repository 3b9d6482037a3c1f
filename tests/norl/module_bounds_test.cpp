/*
 * Checks the clamp at its default and event-set bounds: the frames it renders, the mark on its
 * output, and equal frames for a constant and the same value marked varying.
 */
#include "arith_test_support.h"
#include "norl/module/norl_module_bounds.h"
#include "norl/module/norl_module_types.h"

#include <cmath>

namespace norl::test
{
namespace
{

const Event kUpper08 = floatEvent(kUpperBound, 0.8f);
const Event kLower02 = floatEvent(kLowerBound, 0.2f);

TEST(UGBoundsTest, ClampsWithTheRightOutputState)
{
    // The lower bound is tested first, on the input itself: with bounds 0.6 and 0.4, 0.5 gives 0.6
    // but 1 gives 0.4. NaN ends at the lower bound.
    const std::vector<Case> cases = {
        {"default bounds -1 to 1",
         {varying({-2, -1, 0.5f, 1, 3, NAN, INFINITY, -INFINITY})},
         {},
         Mark::varying,
         {-1, -1, 0.5f, 1, 1, -1, 1, -1}},
        {"bounds from events",
         {unmarked({0, 0.2f, 0.5f, 0.9f})},
         {kUpper08, kLower02},
         Mark::unmarked,
         {0.2f, 0.2f, 0.5f, 0.8f}},
        {"constant", {constant(5)}, {}, Mark::constant, {1, 1}},
        {"silent, 0 within the bounds", {silent()}, {}, Mark::silent, {0, 0}},
        {"silent, 0 outside the bounds",
         {silent()},
         {kUpper08, kLower02},
         Mark::constant,
         {0.2f, 0.2f}},
        {"crossed bounds",
         {varying({0, 0.5f, 1})},
         {floatEvent(kLowerBound, 0.6f), floatEvent(kUpperBound, 0.4f)},
         Mark::varying,
         {0.6f, 0.6f, 0.4f}},
    };
    for (const Case& c : cases)
        expectCase(kTypeBounds, c);
}

TEST(UGBoundsTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    // One value below the bounds, one inside, one above and NaN, so each outcome of the clamp is
    // compared.
    for (const float x : {-3.0f, 0.3f, 0.9f, NAN})
        expectSameFramesAsConstant(kTypeBounds, {silent()}, 0, x, {kUpper08, kLower02});
}

} // namespace
} // namespace norl::test
