/*
 * Checks the two-input adder: its sums, the mark on its output, and the operand c that an event
 * sets for an unconnected b. The first and last tests drive it through the harness, while the
 * middle one wires a small stream by hand.
 */
#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

namespace norl::test
{
namespace
{

TEST(UG2AddTest, SumsWithTheRightOutputState)
{
    ModuleHarness h(kType2Add);
    h.feed(0, {1.0f, 2.0f, 3.0f}).feedConstant(1, 0.5f);
    EXPECT_EQ(h.render0(3), (std::vector<float>{1.5f, 2.5f, 3.5f}));
    EXPECT_TRUE(h.module().output(0).isVarying());

    // Input 1 still holds the 0.5 fed above, so two constants now meet and give 2 + 0.5 = 2.5 in
    // every frame.
    h.feedConstant(0, 2.0f);
    EXPECT_EQ(h.render0(4), std::vector<float>(4, 2.5f));
    EXPECT_TRUE(h.module().output(0).isConstant());

    h.feed(0, {}, Mark::silent).feed(1, {}, Mark::silent);
    EXPECT_EQ(h.render0(4), std::vector<float>(4, 0.0f));
    EXPECT_TRUE(h.module().output(0).isSilent());
}

TEST(UG2AddTest, ConstantOperandStandsInForAnUnconnectedB)
{
    AudioStream stream;
    stream.addModule(kTypeStatic, kPostChain, 1);
    stream.addModule(kType2Add, kPostChain, 2);
    stream.connect(kPostChain, 1, 0, kPostChain, 2, 0);
    stream.setOutputChannelCount(1);
    stream.mapOutput(0, 2, 0);
    stream.setOutputChannelEnabled(0, true);
    stream.start();

    // The buffer starts at 9, so reading 0 later proves that silence was written to it.
    std::vector<float> out(8, 9.0f);
    float* outputs[] = {out.data()};
    // a silent, c = 0: silent.
    stream.process(nullptr, outputs, 8, {}, false);
    EXPECT_TRUE(stream.getModule(kPostChain, 2)->output(0).isSilent());
    EXPECT_FLOAT_EQ(out[0], 0.0f);

    // a silent, c = 0.5: constant 0.5.
    const std::vector<Event> c{Event().initValue(0.5f).targetPostChain(2)};
    stream.process(nullptr, outputs, 8, c, false);
    EXPECT_TRUE(stream.getModule(kPostChain, 2)->output(0).isConstant());
    EXPECT_FLOAT_EQ(out[7], 0.5f);
}

TEST(UG2AddTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    for (const Mark mark : {Mark::varying, Mark::unmarked})
    {
        ModuleHarness constant(kType2Add), varying(kType2Add);
        constant.feed(0, {0.1f, 0.2f, 0.3f}).feedConstant(1, 0.7f);
        varying.feed(0, {0.1f, 0.2f, 0.3f}).feed(1, {0.7f}, mark);
        // The comparison has no tolerance: 0.1 + 0.7 is inexact in floats, so both paths must
        // round alike.
        EXPECT_EQ(constant.render0(300, 100), varying.render0(300, 100));
    }
}

} // namespace
} // namespace norl::test
