/*
 * Checks the module that turns the transport into signals: tempo, length of a sixteenth in
 * milliseconds, two flags set by setPlaying, and sample rate. With no glide step a new tempo shows
 * on the next render; with one, tempo and sixteenth each move by at most that step per frame until
 * they land on their targets. The outputs are marked constant while they rest and unmarked while
 * they glide.
 */
#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

namespace norl::test
{
namespace
{

Event glideStep(float step)
{
    Event e(kTimeOrValue);
    e.floatValue = step;
    return e;
}

/// Frame `frame` of every output.
std::vector<float> column(const std::vector<std::vector<float>>& outputs, std::size_t frame)
{
    std::vector<float> values;
    values.reserve(outputs.size());
    for (const auto& out : outputs)
        values.push_back(out.at(frame));
    return values;
}

TEST(UGStateTest, FollowsTheTransportAsConstants)
{
    ModuleHarness h(kTypeState);
    auto out = h.render(4);
    // A sixteenth at 120 bpm lasts 60000 / 120 / 4 = 125 ms.
    EXPECT_EQ(column(out, 3), (std::vector<float>{120.0f, 125.0f, 0.0f, 0.0f, 48000.0f}));
    for (int o = 0; o < 5; ++o)
        EXPECT_TRUE(h.module().output(o).isConstant()) << o;

    // Without gliding a new tempo shows at once.
    h.stream().setTempo(90.0f);
    h.stream().setPlaying(true, true);
    out = h.render(4);
    EXPECT_EQ(out[0][0], 90.0f);
    EXPECT_FLOAT_EQ(out[1][0], 1000.0f / 6.0f);
    EXPECT_EQ(out[2][0], 1.0f);
    EXPECT_EQ(out[3][0], 1.0f);
}

TEST(UGStateTest, GlidesToANewTempoOneStepPerFrame)
{
    ModuleHarness h(kTypeState);
    h.send(glideStep(1.0f));
    h.render(4);
    EXPECT_TRUE(h.module().output(0).isConstant());

    // The glide carries on across sub-blocks; each frame is the value
    // before its step.
    h.stream().setTempo(125.0f);
    const auto out = h.render(8, 3);
    EXPECT_EQ(out[0], (std::vector<float>{120, 121, 122, 123, 124, 125, 125, 125}));
    // The sixteenth glides down to 1000 / (125 / 15), a hair above 120.
    const float sixteenth = 1000.0f / (125.0f / 15.0f);
    EXPECT_EQ(out[1],
              (std::vector<float>{125, 124, 123, 122, 121, sixteenth, sixteenth, sixteenth}));
    EXPECT_EQ(out[4], std::vector<float>(8, 48000.0f));

    h.render(1);
    EXPECT_TRUE(h.module().output(0).isConstant());
    EXPECT_TRUE(h.module().output(1).isConstant());
}

TEST(UGStateTest, GlideOutputIsUnmarkedAndTakesANewStepAtOnce)
{
    ModuleHarness h(kTypeState);
    h.send(glideStep(1.0f));
    h.render(1);
    h.stream().setTempo(130.0f);
    // The new step arrives at frame 2, which still shows 122, reached by steps of 1; the next
    // frames are 122 + 4 = 126 and 130.
    h.send(glideStep(4.0f), 2);
    const auto out = h.render(6);
    EXPECT_EQ(out[0], (std::vector<float>{120, 121, 122, 126, 130, 130}));
    const OutputPort& tempo = h.module().output(0);
    EXPECT_FALSE(tempo.isSilent() || tempo.isConstant() || tempo.isVarying());
}

TEST(UGStateTest, ResetStartsTheGlideFromTheTransport)
{
    ModuleHarness h(kTypeState);
    h.send(glideStep(1.0f));
    h.render(1);
    h.stream().setTempo(200.0f);
    h.stream().requestReset();
    const auto out = h.render(3);
    // Without the reset the glide would give 120, 121, 122.
    EXPECT_EQ(out[0], std::vector<float>(3, 200.0f));
    EXPECT_FLOAT_EQ(out[1][0], 75.0f);
}

} // namespace
} // namespace norl::test
