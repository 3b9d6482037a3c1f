/*
 * Drives the fade-in module through a harness with timed gate events and compares its frames with
 * a gain that climbs linearly from 0 to 1. Attack times are in milliseconds, and event offsets
 * count frames from the start of the next render.
 */
#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

namespace norl::test
{
namespace
{

TEST(UGFadeInTest, SilentUntilTriggeredThenRisesLinearlyToTheInput)
{
    // 1 ms at 48000 Hz: a step of 1/48 per frame.
    ModuleHarness h(kTypeFadeIn);
    std::vector<float> ramp(100);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 1.0f + static_cast<float>(i);
    h.feed(0, ramp).send(Event().initAttackTime(1.0f));
    EXPECT_EQ(h.render0(8), std::vector<float>(8, 0.0f));
    EXPECT_TRUE(h.module().output(0).isSilent());

    h.feed(0, ramp).send(Event().initGate(true), 4);
    const std::vector<float> out = h.render0(100, 32);
    EXPECT_EQ(out[3], 0.0f);
    float gain = 0.0f;
    for (std::size_t i = 4; i < 51; ++i)
    {
        // The gate's own frame already carries the first step: frame 4 gives 5 / 48. The 48th step
        // falls on frame 51, which is left out because the rounded sum may miss 1 slightly.
        gain += 1.0f / 48.0f;
        ASSERT_NEAR(out[i], gain * ramp[i], 1e-4f) << i;
    }
    for (std::size_t i = 52; i < out.size(); ++i)
        ASSERT_EQ(out[i], ramp[i]) << i;
}

TEST(UGFadeInTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    std::vector<float> reference;
    for (const Mark mark : {Mark::constant, Mark::varying, Mark::unmarked})
    {
        ModuleHarness h(kTypeFadeIn);
        // 2 ms are 96 frames, so the fade starting at frame 5 crosses the block edge at 64.
        h.feed(0, {0.75f}, mark).send(Event().initAttackTime(2.0f));
        h.send(Event().initGate(true), 5);
        const std::vector<float> out = h.render0(300, 64);
        if (reference.empty())
            reference = out;
        else
            EXPECT_EQ(out, reference);
    }
}

TEST(UGFadeInTest, FadesShorterThanAFrameOpenOnTheFirstFrame)
{
    // 0.01 ms is 0.48 of a frame.
    for (const float time : {0.0f, -3.0f, 0.01f})
    {
        ModuleHarness h(kTypeFadeIn);
        h.feedConstant(0, 0.5f).send(Event().initAttackTime(time)).send(Event().initGate(true));
        EXPECT_EQ(h.render0(4), std::vector<float>(4, 0.5f)) << time;
    }
}

} // namespace
} // namespace norl::test
