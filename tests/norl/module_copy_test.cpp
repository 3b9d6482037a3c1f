/*
 * Checks that the copy module passes on both the frames and the state mark of its input, over
 * short and long signals.
 */
#include "arith_test_support.h"
#include "norl/module/norl_module_types.h"

namespace norl::test
{
namespace
{

TEST(UGCopyTest, PassesTheSignalAndItsState)
{
    const std::vector<Case> cases = {
        {"varying", {varying({1, -2, 3})}, {}, Mark::varying, {1, -2, 3}},
        {"unmarked", {unmarked({1, -2, 3})}, {}, Mark::unmarked, {1, -2, 3}},
        {"constant", {constant(0.5f)}, {}, Mark::constant, {0.5f, 0.5f, 0.5f}},
        {"silent", {silent()}, {}, Mark::silent, {0, 0, 0}},
    };
    for (const Case& c : cases)
        expectCase(kTypeCopy, c);
}

TEST(UGCopyTest, CopiesEverySubBlockOfALongSignal)
{
    // Each frame has its own value, so a repeated or misplaced sub-block would show. Host blocks
    // are 300, 300 and 100 frames.
    std::vector<float> ramp(700);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i);
    ModuleHarness h(kTypeCopy);
    h.feed(0, ramp);
    EXPECT_EQ(h.render0(700, 300), ramp);
}

} // namespace
} // namespace norl::test
