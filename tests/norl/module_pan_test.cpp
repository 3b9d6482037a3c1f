#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace norl::test
{
namespace
{

/// The glide as the panner makes it, for checking the gains it gives.
float glide(float p, float target)
{
    return (target - p) * 0.005f + p + 1e-8f;
}

/// From the glide at 0 the panner is within 4e-5 of the centre after 1,883
/// steps: one per frame plus one before the first frame of each sub-block.
/// From then on it holds the centre's gains, exactly 0.75 on both sides.
TEST(UGPanTest, ConstantCentreSettlesAfterItsSmoothingSteps)
{
    for (const int block : {256, 100, 37, 1})
    {
        SCOPED_TRACE(block);
        ModuleHarness h(kTypePan);
        h.feedConstant(0, 1.0f); // position unconnected: 0 + offset 0.5
        const auto out = h.render(4000, block);

        // Steps made before frame f: f + one per sub-block begun.
        int settled = 0;
        while (settled + settled / block + 1 < 1883)
            ++settled;
        for (std::size_t f = 0; f < out[0].size(); ++f)
        {
            const bool fixed = static_cast<int>(f) >= settled;
            EXPECT_EQ(out[0][f] == 0.75f, fixed) << f;
            EXPECT_EQ(out[1][f] == 0.75f, fixed) << f;
        }
    }
}

TEST(UGPanTest, GainsFollowTheGlideFrameByFrame)
{
    ModuleHarness h(kTypePan);
    std::vector<float> x = {1.0f, -2.0f, 0.5f, 4.0f, 1.0f, 1.0f};
    h.feed(0, x).feed(1, {0.5f, 0.5f, 0.5f, -0.5f, -0.5f, -0.5f});
    const auto out = h.render(6);
    float p = 0.0f;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        p = glide(p, i < 3 ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(out[0][i], x[i] * (1.0f - p * p)) << i;
        EXPECT_FLOAT_EQ(out[1][i], x[i] * (1.0f - (1.0f - p) * (1.0f - p))) << i;
    }
    EXPECT_TRUE(h.module().output(0).isVarying());
}

/// Positions beyond the ends (and not-a-number, taken as 0) give the same
/// frames as the ends themselves, constant or varying.
TEST(UGPanTest, PositionIsLimitedToTheEnds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float position;
        float end;
    };
    for (const Case c :
         {Case{-3.0f, 0.0f}, Case{7.0f, 1.0f}, Case{nan, 0.0f}, Case{-inf, 0.0f}, Case{inf, 1.0f}})
        for (const Mark mark : {Mark::constant, Mark::varying})
        {
            SCOPED_TRACE(std::to_string(c.position));
            ModuleHarness beyond(kTypePan), end(kTypePan);
            for (ModuleHarness* h : {&beyond, &end})
                h->feed(0, {0.5f, -1.0f, 0.25f}).send(Event().initValue(0.0f));
            beyond.feed(1, {c.position}, mark);
            end.feed(1, {c.end}, mark);
            EXPECT_EQ(beyond.render(2500, 128), end.render(2500, 128));
        }

    // At the 0 end the gains are 1 and 0 from the first frame on.
    ModuleHarness h(kTypePan);
    h.feed(0, {0.5f, -1.0f}).feedConstant(1, -3.0f);
    const auto out = h.render(2);
    EXPECT_EQ(out[0], (std::vector<float>{0.5f, -1.0f}));
    EXPECT_EQ(out[1], (std::vector<float>{0.0f, 0.0f}));
}

/// A silent signal silences both outputs and the glide waits; it is not
/// reset by a stream reset either.
TEST(UGPanTest, GlideWaitsWhileSilentAndSurvivesAReset)
{
    ModuleHarness h(kTypePan);
    h.feed(1, {1.0f}); // 1 + offset 0.5 is limited to 1
    EXPECT_EQ(h.render(1000)[1], std::vector<float>(1000, 0.0f));
    EXPECT_TRUE(h.module().output(0).isSilent());
    EXPECT_TRUE(h.module().output(1).isSilent());

    h.feed(0, {1.0f});
    const float first = glide(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(h.render(1)[0][0], 1.0f - first * first);

    h.stream().requestReset(); // done at the start of the next block
    const float second = glide(first, 1.0f);
    EXPECT_FLOAT_EQ(h.render(1)[0][0], 1.0f - second * second);
}

TEST(UGPanTest, SameFramesForAConstantSignalAsForTheValueMarkedVarying)
{
    for (const bool constantPosition : {false, true})
        for (const Mark mark : {Mark::varying, Mark::unmarked})
        {
            ModuleHarness constant(kTypePan), varying(kTypePan);
            constant.feedConstant(0, 0.8f);
            varying.feed(0, {0.8f}, mark);
            for (ModuleHarness* h : {&constant, &varying})
            {
                if (constantPosition)
                    h->feedConstant(1, 0.3f);
                else
                    h->feed(1, {0.3f, 0.1f, 0.9f});
            }
            EXPECT_EQ(constant.render(3000, 100), varying.render(3000, 100));
        }
}

} // namespace
} // namespace norl::test
