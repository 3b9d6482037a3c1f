/*
 * Each test picks a shape with a waveform event, feeds phases into input 0 and compares output 0
 * with values worked out by hand or by formula. Sine and triangle depend on the current phase
 * alone, so their frames are checked one by one. Saw and square start from their last output,
 * which lives on between render calls, so those tests check a recurrence and depend on the order
 * of their feeds and renders. The last test wires its own stream, because it needs the output to
 * come back as the phase.
 */
#include "module_harness.h"
#include "norl/module/norl_module_lfo.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace norl::test
{
namespace
{

Event waveform(std::int32_t shape)
{
    return Event().initWaveform(shape);
}

TEST(UGLFOTest, ShapesHitTheirPeaksAndZeros)
{
    struct Case
    {
        std::int32_t shape;
        float phase;
        float expected;
    };
    const Case cases[] = {
        {UGLFO::kSine, 0.25f, 1.0f},     {UGLFO::kSine, 0.75f, -1.0f},
        {UGLFO::kSine, 0.0f, 0.0f},      {UGLFO::kSine, 0.5f, 0.0f},
        {UGLFO::kTriangle, 0.0f, -1.0f}, {UGLFO::kTriangle, 0.5f, 1.0f},
        {UGLFO::kTriangle, 1.0f, -1.0f}, {UGLFO::kTriangle, 0.25f, 0.0f},
        {UGLFO::kTriangle, 0.75f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.shape) + " at " + std::to_string(c.phase));
        ModuleHarness h(kTypeLFO);
        // The phase is fed twice so that the second frame shows these shapes keep no memory: it
        // must equal the first exactly.
        h.send(waveform(c.shape)).feed(0, {c.phase, c.phase});
        const std::vector<float> out = h.render0(2);
        EXPECT_NEAR(out[0], c.expected, 1e-6f);
        EXPECT_EQ(out[1], out[0]);
    }
}

TEST(UGLFOTest, SineStaysCloseToTheTrueSine)
{
    ModuleHarness h(kTypeLFO);
    // 201 points take in both ends of the cycle, 0 and 1, in steps of 0.005.
    std::vector<float> phases(201);
    for (std::size_t i = 0; i < phases.size(); ++i)
        phases[i] = static_cast<float>(i) / 200.0f;
    h.send(waveform(UGLFO::kSine)).feed(0, phases);
    const std::vector<float> out = h.render0(201, 64);
    // 0.06 leaves room for an approximated curve between the points that the peak and zero cases
    // hold to 1e-6.
    for (std::size_t i = 0; i < phases.size(); ++i)
        EXPECT_NEAR(out[i], std::sin(2.0 * std::numbers::pi * phases[i]), 0.06) << phases[i];
}

TEST(UGLFOTest, TriangleIsTheDefaultAndUnknownWaveformsAreIgnored)
{
    ModuleHarness h(kTypeLFO);
    h.feed(0, {0.5f});
    EXPECT_EQ(h.render0(1)[0], 1.0f); // triangle before any event

    // The three numbers after the sine must leave it in place. The next two phases tell it from
    // the triangle: at 0.25 the sine gives 1 and the triangle 0, at 0.5 it is the other way round.
    h.send(waveform(UGLFO::kSine)).send(waveform(2)).send(waveform(5)).send(waveform(-1));
    h.feed(0, {0.25f});
    EXPECT_NEAR(h.render0(1)[0], 1.0f, 1e-6f); // still the sine
    h.feed(0, {0.5f});
    EXPECT_NEAR(h.render0(1)[0], 0.0f, 1e-6f);
}

/// Saw and square glide a fixed share of the remaining distance per frame
/// from the last output, in every sub-block and across them.
TEST(UGLFOTest, SawAndSquareGlideTowardsTheirTarget)
{
    struct Case
    {
        std::int32_t shape;
        float share;
        // The saw's target is 2 * phase - 1, so 0.4 gives -0.2 and 0.6 gives 0.2; the square's is
        // -1 below the middle and 1 above.
        float low;  // target at phase 0.4
        float high; // target at phase 0.6
    };
    for (const Case c :
         {Case{UGLFO::kSquare, 0.2f, -1.0f, 1.0f}, Case{UGLFO::kSaw, 0.25f, -0.2f, 0.2f}})
    {
        SCOPED_TRACE(c.shape);
        ModuleHarness h(kTypeLFO);
        std::vector<float> phases(40, 0.4f);
        phases.resize(100, 0.6f);
        h.send(waveform(c.shape)).feed(0, phases);
        // Blocks of 7 put the phase step at frame 40 inside a block (35 to 41), while other frames
        // check the carry from one block to the next.
        const std::vector<float> out = h.render0(100, 7);
        float previous = 0.0f;
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            const float target = i < 40 ? c.low : c.high;
            EXPECT_NEAR(out[i] - previous, (target - previous) * c.share, 1e-6f) << i;
            previous = out[i];
        }
        // The square moves from about -1 to about -0.6 here, a fifth of the way to 1; the saw from
        // about -0.2 to -0.1.
        EXPECT_LT(out[40], 0.0f); // the step in phase does not jump
    }
}

TEST(UGLFOTest, GlideRunsOnWhileTheOutputIsConstantOrSilent)
{
    ModuleHarness h(kTypeLFO);
    h.send(waveform(UGLFO::kSquare));

    // Ten frames of a constant phase: readers see the first step only.
    h.feedConstant(0, 0.6f);
    // One step from 0 towards 1 is 0.2.
    EXPECT_EQ(h.render0(10), std::vector<float>(10, 0.2f));
    EXPECT_TRUE(h.module().output(0).isConstant());

    // The glide went on for all ten frames.
    h.feed(0, {0.6f});
    // Each step leaves 0.8 of the distance, so the eleventh gives 1 - 0.8^11, about 0.914. A glide
    // that had moved only once in the constant block would give 0.36.
    EXPECT_NEAR(h.render0(1)[0], 1.0f - std::pow(0.8f, 11.0f), 1e-6f);

    // A silent phase reads 0 (target -1): silent output, but the glide moves.
    h.feed(0, {}, Mark::silent);
    // Fifty steps shrink the distance to -1 by 0.8^50, to about 3e-5, which is why one more frame
    // lands within 1e-4.
    EXPECT_EQ(h.render0(50), std::vector<float>(50, 0.0f));
    EXPECT_TRUE(h.module().output(0).isSilent());
    h.feed(0, {0.4f});
    EXPECT_NEAR(h.render0(1)[0], -1.0f, 1e-4f);
}

TEST(UGLFOTest, NonFinitePhaseDoesNotStickInTheGlide)
{
    const float inf = std::numeric_limits<float>::infinity();
    // 3e38 is finite, but doubling it for the saw overflows to infinity.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 3e38f})
    {
        SCOPED_TRACE(bad);
        ModuleHarness h(kTypeLFO);
        h.send(waveform(UGLFO::kSaw)).feed(0, {bad});
        h.render0(4);
        h.feed(0, {1.0f});
        // Phase 1 has the target 1. A glide that had kept a bad value could not get there, since
        // every frame is built on the one before.
        const std::vector<float> out = h.render0(200, 64);
        EXPECT_TRUE(std::isfinite(out[0]));
        EXPECT_NEAR(out.back(), 1.0f, 1e-6f);
    }
}

TEST(UGLFOTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    // Saw and square are left out: for a constant phase they show the first glide step over the
    // whole block, so their frames differ from the varying ones.
    for (const std::int32_t shape : {UGLFO::kSine, UGLFO::kTriangle})
        for (const Mark mark : {Mark::varying, Mark::unmarked})
        {
            ModuleHarness constant(kTypeLFO), varying(kTypeLFO);
            constant.send(waveform(shape)).feedConstant(0, 0.3f);
            varying.send(waveform(shape)).feed(0, {0.3f}, mark);
            EXPECT_EQ(constant.render0(300, 100), varying.render0(300, 100));
        }
}

/// Inside a feedback cycle the module renders one frame at a time: the
/// phase is the LFO's previous output plus a constant, one frame late.
TEST(UGLFOTest, RendersFrameByFrameInsideAFeedbackCycle)
{
    constexpr std::int32_t kLfo = 1, kSum = 2, kOffset = 3;
    constexpr float c = 0.35f;
    AudioStream stream;
    stream.addModule(kTypeLFO, kPostChain, kLfo);
    stream.addModule(kTypeMixer, kPostChain, kSum);
    stream.addModule(kTypeStatic, kPostChain, kOffset);
    stream.connect(kPostChain, kLfo, 0, kPostChain, kSum, 0);
    stream.connect(kPostChain, kOffset, 0, kPostChain, kSum, 1);
    stream.connect(kPostChain, kSum, 0, kPostChain, kLfo, 0);
    stream.setOutputChannelCount(1);
    stream.mapOutput(0, kLfo, 0);
    stream.setOutputChannelEnabled(0, true);
    stream.setSampleRate(48000.0f);
    stream.start();

    // Sent with the first of the three blocks only; shape and offset have to last through the
    // others.
    const std::vector<Event> setUp{Event().initValue(c).targetPostChain(kOffset),
                                   Event().initWaveform(UGLFO::kSaw).targetPostChain(kLfo)};
    std::vector<float> out(300);
    for (int done = 0; done < 300; done += 100)
    {
        float* channels[] = {out.data() + done};
        stream.process(nullptr, channels, 100, done == 0 ? setUp : std::vector<Event>{}, false);
    }
    ASSERT_TRUE(stream.getChain(kPostChain)->hasFeedback());
    // Frame 0 has no earlier output to compare with. Frames 100 and 200 check that the loop
    // carries over between process calls.
    for (std::size_t i = 1; i < out.size(); ++i)
    {
        const float y = out[i - 1];
        // For y = -0.2 the phase is 0.15, the target -0.7 and the next output -0.2 - 0.5 * 0.25 =
        // -0.325.
        EXPECT_NEAR(out[i], y + ((2.0f * (y + c) - 1.0f) - y) * 0.25f, 1e-6f) << i;
    }
}

} // namespace
} // namespace norl::test
