#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <vector>

namespace norl::test
{
namespace
{

TEST(UGMixerTest, SumsItsInputsInPortOrderWhateverTheirStates)
{
    // Float sums depend on their order: 1e8 + 1 is 1e8, so (1e8 + 1) - 1e8 is 0 where
    // (1e8 - 1e8) + 1 is 1. Silent inputs are left out; the rest add up left to right.
    const std::vector<float> values = {1e8f, 1.0f, -1e8f, 1.0f, 0.5f, 3.0f, -0.25f};
    const Mark states[][7] = {
        {Mark::varying, Mark::varying, Mark::varying, Mark::varying, Mark::varying, Mark::varying,
         Mark::varying},
        {Mark::varying, Mark::constant, Mark::varying, Mark::silent, Mark::varying, Mark::constant,
         Mark::varying},
        {Mark::constant, Mark::varying, Mark::constant, Mark::varying, Mark::silent, Mark::varying,
         Mark::unmarked},
    };
    for (const auto& marks : states)
    {
        ModuleHarness h{kTypeMixer};
        float expected = 0.0f;
        bool first = true;
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            h.feed(static_cast<int>(i), {values[i]}, marks[i]);
            if (marks[i] == Mark::silent)
                continue;
            expected = first ? values[i] : expected + values[i];
            first = false;
        }
        for (const int block : {32, 7})
        {
            const std::vector<float> out = h.render0(64, block);
            for (const float x : out)
                ASSERT_EQ(x, expected) << "blocks of " << block;
        }
    }
}

} // namespace
} // namespace norl::test
