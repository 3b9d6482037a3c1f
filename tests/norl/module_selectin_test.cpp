/*
 * Checks a switch that passes on input 0 (a) while the selector on input 2 is below 0.5, and input
 * 1 (b) otherwise. An event value takes the place of b when b is unconnected. The tests compare
 * the rendered frames and also the silent, constant and varying marks on the output port, which
 * follow from the marks of the inputs and not from the branch taken. The last test uses the switch
 * as the link that closes a feedback cycle around other modules.
 */
#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <cmath>

namespace norl::test
{
namespace
{

void disconnectB(ModuleHarness& h)
{
    // Connecting from kNoChain removes the source of input 1, so that the module falls back on its
    // event value.
    h.stream().connect(kNoChain, 0, 0, h.chain(), ModuleHarness::kModuleId, 1);
}

TEST(UGSelectInTest, ChoosesPerFrame)
{
    ModuleHarness h(kTypeSelectIn);
    h.feed(0, {1, 2, 3, 4, 5}).feed(1, {10, 20, 30, 40, 50});
    // Exactly 0.5, and a selector that is not a number, select b.
    h.feed(2, {0.0f, 1.0f, 0.5f, 0.49f, NAN});
    // A NaN selector picks b because the comparison with 0.5 is false: the test for a has to be
    // "below 0.5", not the negation of "0.5 or above".
    EXPECT_EQ(h.render0(5), (std::vector<float>{1, 20, 30, 4, 50}));
    EXPECT_TRUE(h.module().output(0).isVarying());
}

TEST(UGSelectInTest, UnconnectedBReadsTheEventValue)
{
    ModuleHarness h(kTypeSelectIn);
    disconnectB(h);
    h.send(Event().initValue(0.7f)).feed(0, {1, 2, 3}).feed(2, {0, 1, 0});
    EXPECT_EQ(h.render0(3), (std::vector<float>{1, 0.7f, 3}));

    // A silent a with a non-zero value in b's place is not silence.
    h.feed(0, {}, Mark::silent).feedConstant(2, 1.0f);
    EXPECT_EQ(h.render0(4), std::vector<float>(4, 0.7f));
    EXPECT_TRUE(h.module().output(0).isConstant());
    EXPECT_FALSE(h.module().output(0).isSilent());

    // The selector still picks b, so the output is silent only now that both a and the value in
    // b's place are zero.
    h.send(Event().initValue(0.0f));
    h.render(4);
    EXPECT_TRUE(h.module().output(0).isSilent());
}

TEST(UGSelectInTest, OutputStateFollowsTheInputs)
{
    struct Case
    {
        Mark a, b, selector;
        bool silent, constant, varying;
    };
    // The selector is 1 in each case, so b is what comes out. A varying a still marks the output
    // as varying although the frames hold 0.75, and a varying selector between two constants
    // leaves it unmarked, since the output could jump from one to the other.
    const std::vector<Case> cases = {
        {Mark::silent, Mark::silent, Mark::varying, true, true, false},
        {Mark::constant, Mark::constant, Mark::constant, false, true, false},
        {Mark::varying, Mark::constant, Mark::constant, false, false, true},
        // Only a varying a passes the mark on.
        {Mark::constant, Mark::varying, Mark::constant, false, false, false},
        {Mark::constant, Mark::constant, Mark::varying, false, false, false},
    };
    for (const Case& c : cases)
    {
        ModuleHarness h(kTypeSelectIn);
        h.feed(0, {0.25f}, c.a).feed(1, {0.75f}, c.b).feed(2, {1.0f}, c.selector);
        const auto out = h.render0(4);
        const OutputPort& port = h.module().output(0);
        EXPECT_EQ(port.isSilent(), c.silent);
        EXPECT_EQ(port.isConstant(), c.constant);
        EXPECT_EQ(port.isVarying(), c.varying);
        EXPECT_EQ(out, std::vector<float>(4, c.b == Mark::silent ? 0.0f : 0.75f));
    }
}

TEST(UGSelectInTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    const std::vector<std::vector<float>> signals = {
        {0.1f, 0.2f, 0.3f}, {-1.0f, -2.0f}, {0.0f, 0.7f, 0.3f, 0.9f}};
    // The constants for a and b differ from the signal frames they replace, and 0.6 as the
    // selector picks b throughout.
    const std::vector<float> constants = {0.4f, -0.6f, 0.6f};
    for (int constantInput = 0; constantInput < 3; ++constantInput)
        for (const Mark mark : {Mark::varying, Mark::unmarked})
        {
            ModuleHarness constant(kTypeSelectIn), varying(kTypeSelectIn);
            for (int i = 0; i < 3; ++i)
            {
                const auto at = static_cast<std::size_t>(i);
                if (i == constantInput)
                {
                    constant.feedConstant(i, constants[at]);
                    varying.feed(i, {constants[at]}, mark);
                }
                else
                {
                    constant.feed(i, signals[at]);
                    varying.feed(i, signals[at]);
                }
            }
            // Both harnesses get the same values and differ only in the mark on one input, so a
            // shortcut taken for a constant must give exactly the frames of the general path.
            EXPECT_EQ(constant.render0(300, 100), varying.render0(300, 100)) << constantInput;
        }
}

/// Closes a cycle through a UGSelectIn that passes a source on: the module
/// under test reads the switch one frame late, and everything on the cycle
/// is rendered frame by frame.
TEST(UGSelectInTest, CarriesASignalRoundAFeedbackCycleFrameByFrame)
{
    constexpr std::int32_t kSwitch = 50;
    constexpr int kFrames = 300;
    std::vector<float> signal(kFrames), trigger(kFrames);
    for (int i = 0; i < kFrames; ++i)
    {
        // The amplitude of 1.7 takes the signal beyond 1 in both directions.
        signal[static_cast<std::size_t>(i)] = 1.7f * std::sin(0.37f * static_cast<float>(i));
        trigger[static_cast<std::size_t>(i)] = std::sin(0.23f * static_cast<float>(i));
    }
    // The reference reads what the switch held one frame earlier: 0 at first, then the signal
    // shifted by one frame.
    std::vector<float> delayed(signal);
    delayed.insert(delayed.begin(), 0.0f);
    delayed.pop_back();

    for (const int type : {kTypeSampleAndHold, kTypeSmoother, kTypeWrap})
    {
        SCOPED_TRACE(type);
        ModuleHarness cycle(type), reference(type);
        cycle.feed(0, signal);
        reference.feed(0, delayed);
        if (cycle.module().inputCount() > 1)
        {
            cycle.feed(1, trigger);
            reference.feed(1, trigger);
        }
        AudioStream& s = cycle.stream();
        const std::int32_t tested = ModuleHarness::kModuleId;
        s.addModule(kTypeSelectIn, kPostChain, kSwitch);
        // These connections put the switch between the source and the tested module. The tested
        // output returns only to b, which the switch does not select, so the cycle exists in the
        // graph while the signal passes through unchanged.
        s.connect(kPostChain, 1, 0, kPostChain, kSwitch, 0);
        s.connect(kPostChain, tested, 0, kPostChain, kSwitch, 1);
        s.connect(kPostChain, kSwitch, 0, kPostChain, tested, 0);

        const auto out = cycle.render0(kFrames, 128);
        const Module& selector = *s.getModule(kPostChain, kSwitch);
        ASSERT_TRUE(cycle.module().isInFeedback());
        // The delay of one frame depends on this order: if the switch rendered first, the tested
        // module would read the current frame and the shifted reference would not fit.
        ASSERT_LT(cycle.module().orderIndex(), selector.orderIndex());
        EXPECT_EQ(out, reference.render0(kFrames, 128));
    }
}

} // namespace
} // namespace norl::test
