#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace norl::test
{
namespace
{

const std::vector<float> kA = {0.5f, -0.25f, 1.0f, 0.125f};
const std::vector<float> kB = {-1.0f, 0.75f, 0.5f, 2.0f};

TEST(UGLinearCrossfadeTest, DefaultOffsetWithoutAPositionGivesTheMidpoint)
{
    ModuleHarness h(kTypeLinearCrossfade);
    h.feed(0, kA).feed(1, kB);
    const std::vector<float> out = h.render0(4);
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], (kA[i] + kB[i]) / 2.0f);
    EXPECT_TRUE(h.module().output(0).isVarying());
}

/// A varying position is clamped to [0, 1] frame by frame, not-a-number as 0.
TEST(UGLinearCrossfadeTest, VaryingPositionIsClampedPerFrame)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ModuleHarness h(kTypeLinearCrossfade);
    h.send(Event().initValue(0.0f));
    h.feed(0, {2.0f}, Mark::constant).feed(1, {4.0f}, Mark::constant);
    h.feed(2, {0.0f, 0.25f, 1.0f, -3.0f, 7.0f, nan});
    EXPECT_EQ(h.render0(6), (std::vector<float>{2.0f, 2.5f, 4.0f, 2.0f, 4.0f, 2.0f}));
    EXPECT_TRUE(h.module().output(0).isVarying());
}

/// With a constant position the exact form is chosen once: an end of the
/// fade copies its signal, a silent side drops out of the formula.
TEST(UGLinearCrossfadeTest, ConstantPositionPicksTheExactForm)
{
    // 1e8 and 1 lose the 1 in b - a, so the full formula would give 0 at t = 1.
    const float big = 1e8f;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        std::vector<float> a;
        Mark aMark;
        std::vector<float> b;
        Mark bMark;
        float x;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"t = 1 copies b", {big}, Mark::constant, {1.0f, 3.0f}, Mark::varying, 0.5f, {1.0f, 3.0f}},
        {"t = 1 repeats a constant b",
         {big},
         Mark::varying,
         {1.0f},
         Mark::constant,
         0.5f,
         {1.0f, 1.0f}},
        {"t = 0 copies a",
         {0.25f, 0.5f},
         Mark::varying,
         {inf},
         Mark::varying,
         -0.5f,
         {0.25f, 0.5f}},
        {"t within 1e-6 of 1",
         {big},
         Mark::constant,
         {1.0f},
         Mark::varying,
         0.4999996f,
         {1.0f, 1.0f}},
        {"a silent", {}, Mark::silent, {2.0f, -4.0f}, Mark::varying, -0.25f, {0.5f, -1.0f}},
        {"b silent", {2.0f, -4.0f}, Mark::varying, {}, Mark::silent, -0.25f, {1.5f, -3.0f}},
        {"in between", {1.0f, 3.0f}, Mark::varying, {3.0f}, Mark::constant, -0.25f, {1.5f, 3.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModuleHarness h(kTypeLinearCrossfade);
        h.feed(0, c.a, c.aMark).feed(1, c.b, c.bMark).feedConstant(2, c.x);
        EXPECT_EQ(h.render0(2), c.expected);
        EXPECT_FALSE(h.module().output(0).isConstant());
    }
}

TEST(UGLinearCrossfadeTest, OutputStates)
{
    ModuleHarness h(kTypeLinearCrossfade);
    // Both signals silent: silent whatever the position does.
    h.feed(2, {0.1f, 0.9f});
    EXPECT_EQ(h.render0(3), std::vector<float>(3, 0.0f));
    EXPECT_TRUE(h.module().output(0).isSilent());

    // All constant: written frame by frame but left unmarked, never constant.
    h.feedConstant(0, 1.0f).feedConstant(1, 3.0f).feedConstant(2, 0.0f);
    EXPECT_EQ(h.render0(3), std::vector<float>(3, 2.0f));
    const OutputPort& out = h.module().output(0);
    EXPECT_FALSE(out.isSilent() || out.isConstant() || out.isVarying());
}

TEST(UGLinearCrossfadeTest, OffsetEventMovesTheFade)
{
    ModuleHarness h(kTypeLinearCrossfade);
    h.feed(0, {1.0f}).feed(1, {3.0f});
    h.send(Event().initValue(0.25f), 2);
    EXPECT_EQ(h.render0(4), (std::vector<float>{2.0f, 2.0f, 1.5f, 1.5f}));
}

TEST(UGLinearCrossfadeTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    // Signals a and b, whatever the position; the position itself where it
    // is clear of both ends of the fade and neither signal is silent.
    for (const float x : {-0.3f, 0.2f})
        for (const int constantInput : {0, 1, 2})
            for (const Mark mark : {Mark::varying, Mark::unmarked})
            {
                ModuleHarness constant(kTypeLinearCrossfade), varying(kTypeLinearCrossfade);
                const std::vector<float> values = {0.3f, -0.7f, x};
                for (int i = 0; i < 3; ++i)
                {
                    const auto at = static_cast<std::size_t>(i);
                    std::vector<float> frames = {values[at], values[at] * 0.5f, values[at]};
                    if (i == constantInput)
                    {
                        constant.feedConstant(i, values[at]);
                        varying.feed(i, {values[at]}, mark);
                    }
                    else
                    {
                        constant.feed(i, frames);
                        varying.feed(i, frames);
                    }
                }
                EXPECT_EQ(constant.render0(300, 100), varying.render0(300, 100));
            }
}

} // namespace
} // namespace norl::test
