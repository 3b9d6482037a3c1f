/*
 * Checks a one-pole smoother that moves its output towards the input by a fixed share of the
 * distance on each frame, 0.075 unless an event sets another. The state outlives a render, so an
 * output can go on moving after its input has become constant or silent, and the marks on the port
 * must show that. Only a reset returns it to zero at once.
 */
#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <cmath>

namespace norl::test
{
namespace
{

TEST(UGSmootherTest, StepResponseReachesOneMinusOneOverEAfterTwelvePointEightFrames)
{
    ModuleHarness h(kTypeSmoother);
    h.feedConstant(0, 1.0f);
    const auto out = h.render0(16);
    EXPECT_FLOAT_EQ(out[0], 0.075f);
    // After n steps the output is 1 - 0.925^n: 0.608 after 12 and 0.637 after 13, on either side
    // of 0.632.
    const float e = 1.0f - 1.0f / std::exp(1.0f);
    EXPECT_LT(out[11], e); // 12 steps
    EXPECT_GT(out[12], e); // 13 steps
    // The smoothed output still moves, so a constant input leaves it unmarked.
    const OutputPort& port = h.module().output(0);
    EXPECT_FALSE(port.isSilent() || port.isConstant() || port.isVarying());
}

TEST(UGSmootherTest, CoefficientOneFollowsTheInput)
{
    ModuleHarness h(kTypeSmoother);
    Event k(kTimeOrValue);
    k.floatValue = 1.0f;
    h.send(k).feed(0, {0.5f, -2.0f, 3.0f});
    const auto out = h.render0(3);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -2.0f);
    EXPECT_FLOAT_EQ(out[2], 3.0f);
    EXPECT_TRUE(h.module().output(0).isVarying());
}

TEST(UGSmootherTest, DecaysIntoSilenceAndRestartsFromZeroAfterReset)
{
    ModuleHarness h(kTypeSmoother);
    h.feed(0, {}, Mark::silent);
    h.render(4);
    EXPECT_TRUE(h.module().output(0).isSilent());

    h.feedConstant(0, 1.0f);
    h.render(200);
    h.feed(0, {}, Mark::silent);
    const auto tail = h.render0(64);
    EXPECT_FALSE(h.module().output(0).isSilent());
    EXPECT_LT(tail[63], tail[0]);
    int frames = 64;
    // The cap makes a tail that never turns silent fail the test instead of looping forever.
    while (!h.module().output(0).isSilent() && frames < 1024)
    {
        h.render(64);
        frames += 64;
    }
    EXPECT_TRUE(h.module().output(0).isSilent());

    h.feedConstant(0, 1.0f);
    h.render(100);
    h.stream().requestReset();
    // 0.075 is the first step from zero; without the reset the output would be close to 1.
    EXPECT_FLOAT_EQ(h.render0(1)[0], 0.075f);
}

} // namespace
} // namespace norl::test
