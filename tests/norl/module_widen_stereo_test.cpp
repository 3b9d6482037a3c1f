/*
 * Checks a stereo widener against written-out formulas for a few widths, and checks how it marks
 * its two outputs. Inputs 0 and 1 carry the sides and input 2 the width, to which an event adds an
 * offset; after a render, widened supplies the expected frames and expectNear compares them.
 * OutputStates keeps one module through three stages, so an input or offset stays in force until
 * it is replaced, and the order of its steps matters.
 */
#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

namespace norl::test
{
namespace
{

// Opposite signs in frames 0 and 1, equal sides in frame 2 and a zero left side in frame 3. Equal
// sides of 1 stay 1 up to width 1, but drop to 0.5 at width 3.
const std::vector<float> kLeft = {0.25f, -0.5f, 1.0f, 0.0f};
const std::vector<float> kRight = {-0.5f, 0.75f, 1.0f, 0.5f};

struct Expected
{
    std::vector<float> left;
    std::vector<float> right;
};

// Knows the widths 0, 0.5, 1 and 3 only; any other value falls into the last branch and gets the
// figures for 3. Frame 0 (0.25, -0.5) gives -0.125 on both sides at width 0, and 0.5 and -0.625 at
// width 3. Above 1 a side keeps its full level and the other side's share fits (1 - w) / (1 + w):
// -1/2 at 3, -1/3 at 2.
Expected widened(float width)
{
    Expected e;
    for (std::size_t i = 0; i < kLeft.size(); ++i)
    {
        const float l = kLeft[i];
        const float r = kRight[i];
        if (width == 0.0f)
        {
            e.left.push_back((l + r) / 2.0f);
            e.right.push_back((l + r) / 2.0f);
        }
        else if (width == 1.0f)
        {
            e.left.push_back(l);
            e.right.push_back(r);
        }
        else if (width == 0.5f) // halfway to mono: a quarter of the other side
        {
            e.left.push_back(0.75f * l + 0.25f * r);
            e.right.push_back(0.75f * r + 0.25f * l);
        }
        else // width 3
        {
            e.left.push_back(l - r / 2.0f);
            e.right.push_back(r - l / 2.0f);
        }
    }
    return e;
}

void expectNear(const std::vector<float>& actual, const std::vector<float>& expected)
{
    // Stops here on a length mismatch, so that the loop can't index past the end; the calling test
    // still runs on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << i;
}

/// The width may come from the width input, the offset event or both.
TEST(UGWidenStereoTest, WidthNarrowsPassesAndWidens)
{
    struct Case
    {
        float input;
        float offset;
        float width;
    };
    for (const Case c : {Case{1.0f, 0.0f, 1.0f}, Case{0.0f, 0.0f, 0.0f}, Case{0.5f, 0.0f, 0.5f},
                         Case{3.0f, 0.0f, 3.0f}, Case{2.0f, 1.0f, 3.0f}, Case{0.0f, 1.0f, 1.0f}})
        for (const Mark mark : {Mark::constant, Mark::varying})
        {
            SCOPED_TRACE(std::to_string(c.input) + " + " + std::to_string(c.offset));
            ModuleHarness h(kTypeWidenStereo);
            h.feed(0, kLeft).feed(1, kRight).feed(2, {c.input}, mark);
            h.send(Event().initValue(c.offset));
            const auto out = h.render(4);
            const Expected e = widened(c.width);
            expectNear(out[0], e.left);
            expectNear(out[1], e.right);
        }
}

TEST(UGWidenStereoTest, VaryingWidthChangesEveryFrame)
{
    ModuleHarness h(kTypeWidenStereo);
    h.feed(0, kLeft).feed(1, kRight).feed(2, {1.0f, 0.0f, 3.0f, 0.5f});
    const auto out = h.render(4);
    const float widths[] = {1.0f, 0.0f, 3.0f, 0.5f};
    for (std::size_t i = 0; i < 4; ++i)
    {
        // Works out all four frames for this one width and uses just frame i.
        const Expected e = widened(widths[i]);
        EXPECT_NEAR(out[0][i], e.left[i], 1e-6f) << i;
        EXPECT_NEAR(out[1][i], e.right[i], 1e-6f) << i;
    }
}

TEST(UGWidenStereoTest, OutputStates)
{
    ModuleHarness h(kTypeWidenStereo);
    // Silent, constant, varying, in that order. A silent output counts as constant too, hence
    // true, true, false below.
    const auto flags = [&](int o)
    {
        const OutputPort& out = h.module().output(o);
        return std::vector<bool>{out.isSilent(), out.isConstant(), out.isVarying()};
    };

    // Both sides silent: silent whatever the width.
    h.feed(2, {3.0f, 0.0f});
    h.send(Event().initValue(2.0f));
    EXPECT_EQ(h.render(3)[1], std::vector<float>(3, 0.0f));
    EXPECT_EQ(flags(0), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(flags(1), (std::vector<bool>{true, true, false}));

    // One side silent reads zeros; a varying side makes both outputs varying.
    // Width 0 + 2: each output keeps its own side, and gets -1/3 of the other.
    h.feed(0, {1.0f, 0.0f});
    // The width input has run past its 3 by now and holds its last value, 0; width 3 + 2 would
    // give -2/3 instead of -1/3.
    const auto out = h.render(2);
    expectNear(out[0], {1.0f, 0.0f});
    expectNear(out[1], {-1.0f / 3.0f, 0.0f});
    EXPECT_EQ(flags(0), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(flags(1), (std::vector<bool>{false, false, true}));

    // Constant sides: unmarked, every frame written.
    h.feedConstant(0, 1.0f).feedConstant(1, 0.5f).feed(2, {0.0f}, Mark::varying);
    // Clears the offset of 2, which would otherwise still apply: width 0 gives the mean, (1 + 0.5)
    // / 2 = 0.75.
    h.send(Event().initValue(0.0f));
    EXPECT_EQ(h.render(3)[0], std::vector<float>(3, 0.75f));
    EXPECT_EQ(flags(0), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(flags(1), (std::vector<bool>{false, false, false}));
}

TEST(UGWidenStereoTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    const std::vector<float> left = {0.3f, -0.7f, 0.1f};
    const std::vector<float> right = {-0.2f, 0.9f, 0.45f};
    for (const float width : {0.0f, 0.37f, 1.0f, 2.9f})
        for (const int constantInput : {0, 1, 2})
            for (const Mark mark : {Mark::varying, Mark::unmarked})
            {
                ModuleHarness constant(kTypeWidenStereo), varying(kTypeWidenStereo);
                const std::vector<float> inputs[] = {left, right, {width, width * 0.5f}};
                for (int i = 0; i < 3; ++i)
                {
                    const std::vector<float>& frames = inputs[static_cast<std::size_t>(i)];
                    if (i == constantInput)
                    {
                        constant.feedConstant(i, frames[0]);
                        varying.feed(i, {frames[0]}, mark);
                    }
                    else
                    {
                        constant.feed(i, frames);
                        varying.feed(i, frames);
                    }
                }
                // With this offset the widths lie on both sides of 1: an input of 1 then 0.5 gives
                // 1.1 then 0.6.
                constant.send(Event().initValue(0.1f));
                varying.send(Event().initValue(0.1f));
                EXPECT_EQ(constant.render(300, 100), varying.render(300, 100));
            }
}

} // namespace
} // namespace norl::test
