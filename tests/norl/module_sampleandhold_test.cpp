#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <cmath>

namespace norl::test
{
namespace
{

bool isUnmarked(const OutputPort& out)
{
    return !out.isSilent() && !out.isConstant() && !out.isVarying();
}

TEST(UGSampleAndHoldTest, SamplesOnUpwardCrossingsOfTheThreshold)
{
    struct Case
    {
        float threshold;
        std::vector<float> signal, trigger, expected;
    };
    const std::vector<Case> cases = {
        // The frame after 0 samples: 0 itself is not above the threshold.
        {0.0f, {1, 2, 3, 4}, {-1, 0, 0.5f, 0.7f}, {0, 0, 3, 3}},
        // 0.5 after 0.2 is no crossing.
        {0.0f, {1, 2, 3}, {0.2f, 0.5f, 0.6f}, {1, 1, 1}},
        {0.5f, {1, 2, 3, 4, 5}, {0.6f, 0.4f, 0.5f, 0.9f, 0.9f}, {1, 1, 1, 4, 4}},
        // A trigger that is not a number never crosses, nor lets the next
        // frame cross.
        {0.0f, {1, 2, 3}, {NAN, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        ModuleHarness h(kTypeSampleAndHold);
        h.send(Event().initValue(c.threshold));
        h.feed(0, c.signal).feed(1, c.trigger);
        EXPECT_EQ(h.render0(static_cast<int>(c.expected.size())), c.expected);
        EXPECT_TRUE(h.module().output(0).isVarying());
    }
}

TEST(UGSampleAndHoldTest, ConstantTriggerFreezesTheHeldValue)
{
    ModuleHarness h(kTypeSampleAndHold);
    h.feed(0, {5}).feedConstant(1, 1.0f);
    EXPECT_EQ(h.render0(4), std::vector<float>(4, 0.0f));
    EXPECT_TRUE(h.module().output(0).isSilent()); // nothing held yet

    h.feed(0, {2}).feed(1, {-1, 1, -1});
    EXPECT_EQ(h.render0(3), (std::vector<float>{0, 2, 2}));

    // The previous trigger frame (-1) is kept while the trigger is constant,
    // so the crossing shows when it varies again.
    h.feed(0, {9}).feedConstant(1, 1.0f);
    EXPECT_EQ(h.render0(4), std::vector<float>(4, 2.0f));
    EXPECT_TRUE(h.module().output(0).isConstant());
    h.feed(1, {1});
    EXPECT_EQ(h.render0(2), (std::vector<float>{9, 9}));
}

TEST(UGSampleAndHoldTest, OutputStateFollowsTheInputs)
{
    ModuleHarness h(kTypeSampleAndHold);
    h.feed(0, {}, Mark::silent).feed(1, {-1, 1});
    h.render(2);
    EXPECT_TRUE(h.module().output(0).isSilent());

    h.feedConstant(0, 3.0f).feed(1, {-1, 1});
    EXPECT_EQ(h.render0(2), (std::vector<float>{0, 3}));
    EXPECT_TRUE(isUnmarked(h.module().output(0)));

    // Something held keeps a silent signal from silencing the output.
    h.feed(0, {}, Mark::silent).feed(1, {1});
    EXPECT_EQ(h.render0(2), (std::vector<float>{3, 3}));
    EXPECT_FALSE(h.module().output(0).isSilent());
}

TEST(UGSampleAndHoldTest, ForgetsWhenItsChainIsSwitchedOffButNotOnReset)
{
    ModuleHarness::Options options;
    options.inVoiceChain = true;
    ModuleHarness h(kTypeSampleAndHold, options);
    h.feed(0, {3}).feed(1, {-1, 1});
    h.render(2);

    h.stream().requestReset();
    h.feedConstant(1, 0.0f);
    EXPECT_EQ(h.render0(2), std::vector<float>(2, 3.0f));

    h.send(Event().initChainActive(false));
    h.render(2);
    h.send(Event().initChainActive(true));
    h.render(2);
    EXPECT_TRUE(h.module().output(0).isSilent());
}

} // namespace
} // namespace norl::test
