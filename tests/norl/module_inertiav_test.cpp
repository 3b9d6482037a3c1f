/*
 * Checks that kTypeInertiaV moves its output to a target in straight ramps set by rise and fall
 * times. Events carry the settings and targets, and ModuleHarness returns the frames. The first
 * render jumps to its target, so a test of a ramp renders a few frames before it sends the target
 * to ramp to. Frame counts rest on the harness default of 48000 Hz, or 48 frames per millisecond.
 */
#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

namespace norl::test
{
namespace
{

Event increments(std::int32_t mode)
{
    // The mode decides what the times mean: 0 gives the whole ramp that time, while 1 and -1 make
    // it the time per unit of distance.
    Event event(kIntegerOption);
    event.intValue = mode;
    return event;
}

Event jumpOnReset(bool on)
{
    Event event(kSwitchOption);
    event.intValue = on ? 1 : 0;
    return event;
}

/// The index of the first frame at `target`, or -1.
int reachedAt(const std::vector<float>& frames, float target)
{
    // Exact comparison works because a finished ramp outputs the target itself, not a sum close to
    // it.
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i] == target)
            return static_cast<int>(i);
    return -1;
}

TEST(UGInertiaVTest, SilentAtZeroThenRampsLinearlyAndHolds)
{
    ModuleHarness h(kTypeInertiaV);
    // This render also uses up the jump, so the target sent next is ramped to.
    EXPECT_EQ(h.render0(8), std::vector<float>(8, 0.0f));
    EXPECT_TRUE(h.module().output(0).isSilent());

    // 10 ms at 48000 Hz: 1/480 per frame.
    h.send(Event().initRiseTime(10.0f)).send(Event().initValue(1.0f));
    const std::vector<float> out = h.render0(600, 128);
    // A frame is output before the increment is added, so the ramp starts on the old value and
    // arrives near frame 480. Rounding in the sums can move that by a frame.
    EXPECT_EQ(out[0], 0.0f);
    for (std::size_t i = 1; i < 480; ++i)
        ASSERT_NEAR(out[i] - out[i - 1], 1.0f / 480.0f, 1e-6f) << i;
    EXPECT_NEAR(reachedAt(out, 1.0f), 480, 1);
    EXPECT_EQ(out[599], 1.0f);
    EXPECT_EQ(h.render0(8), std::vector<float>(8, 1.0f));
    EXPECT_TRUE(h.module().output(0).isConstant());
}

TEST(UGInertiaVTest, RampsTakeTheRiseOrFallTimeWholeOrPerUnit)
{
    struct Case
    {
        const char* name;
        std::int32_t mode;
        float from, to;
        int frames; // to reach the target at 48000 Hz
    };
    // Whole times ignore distance: 10 ms is 480 frames. Per unit, a rise of 0.5 takes 0.5 * 10 ms,
    // or 240 frames, and a fall of 2 takes 2 * 5 ms, or 480.
    for (const Case& test : {
             Case{"a rise over its whole time", 0, 0.0f, 0.5f, 480},
             Case{"a fall over its whole time", 0, 1.0f, 0.0f, 240},
             Case{"a rise of 0.5 at 10 ms per unit", 1, 0.0f, 0.5f, 240},
             Case{"a fall of 2 at 5 ms per unit", -1, 1.0f, -1.0f, 480},
         })
    {
        SCOPED_TRACE(test.name);
        ModuleHarness h(kTypeInertiaV);
        h.send(Event().initValue(test.from))
            .send(Event().initRiseTime(10.0f))
            .send(Event().initFallTime(5.0f))
            .send(increments(test.mode));
        h.render0(8); // the first render jumps to the target
        h.send(Event().initValue(test.to));
        const std::vector<float> out = h.render0(1000, 256);
        EXPECT_EQ(out[0], test.from);
        EXPECT_NEAR(reachedAt(out, test.to), test.frames, 1);
    }
}

TEST(UGInertiaVTest, RampsAddTheirIncrementInFloatsFrameByFrame)
{
    struct Case
    {
        float from, to, ms;
    };
    for (const Case& test : {
             Case{0.0f, 1.0f, 10.0f},     // up from zero through every binade
             Case{1.0f, -1.0f, 7.0f},     // down through zero, where the grid is finest
             Case{0.3f, 0.3001f, 20.0f},  // steps of a few ulps
             Case{0.3f, 0.30001f, 20.0f}, // a third of an ulp, which moves nothing: it ends
             Case{-0.75f, -0.25f, 3.0f},
         })
    {
        SCOPED_TRACE(test.to);
        ModuleHarness h(kTypeInertiaV);
        h.send(Event().initValue(test.from))
            .send(Event().initRiseTime(test.ms))
            .send(Event().initFallTime(test.ms));
        h.render0(8); // the first render jumps to the target
        h.send(Event().initValue(test.to));
        const std::vector<float> out = h.render0(2000, 100);

        // The divisor is the ramp length in frames: 7 ms gives 336, so the fall from 1 to -1 steps
        // by -2 / 336. It must be worked out in floats, since the result is compared exactly.
        const float increment = (test.to - test.from) / (test.ms * 48000.0f / 1000.0f);
        std::vector<float> expected;
        float value = test.from;
        bool reached = false;
        while (expected.size() < out.size())
        {
            // Pushed before the addition, so reaching the target shows one frame later.
            expected.push_back(reached ? test.to : value);
            const float before = value;
            value += increment;
            // The flag stays set once the target is met or passed, or once an addition changes
            // nothing. From 0.3 to 0.30001 in 960 frames the step is about 1e-8 against a float
            // spacing of 3e-8, so frame 1 is already the target.
            reached = reached || (increment > 0.0f ? value >= test.to : value <= test.to) ||
                      value == before;
        }
        EXPECT_EQ(out, expected);
    }
}

TEST(UGInertiaVTest, JumpsOnItsFirstRenderAndOnResetWhenAsked)
{
    ModuleHarness first(kTypeInertiaV);
    first.send(Event().initRiseTime(100.0f)).send(Event().initValue(0.5f));
    // The 100 ms rise time has no effect here, as nothing has been rendered yet.
    EXPECT_EQ(first.render0(4), std::vector<float>(4, 0.5f));

    for (const bool jump : {true, false})
    {
        SCOPED_TRACE(jump);
        ModuleHarness h(kTypeInertiaV);
        h.send(jumpOnReset(jump)).send(Event().initRiseTime(10.0f));
        h.render0(4);
        h.send(Event().initValue(1.0f));
        // Stops about a fifth of the way up, frame 99 of 480, so a jump and a continued ramp are
        // easy to tell apart.
        const float before = h.render0(100).back();
        h.stream().requestReset();
        const std::vector<float> after = h.render0(4);
        if (jump)
        {
            EXPECT_EQ(after, std::vector<float>(4, 1.0f));
        }
        else
        {
            // Without the jump a reset leaves the ramp running, and the next frame is one ordinary
            // step further.
            EXPECT_NEAR(after[0], before + 1.0f / 480.0f, 1e-6f);
            EXPECT_LT(after[3], 1.0f);
        }
    }
}

TEST(UGInertiaVTest, ARampTooFineForTheFloatsEndsOnItsTargetInsteadOfStalling)
{
    // Near 1000 the floats lie 2^-14 apart; 2^-7 over a second at 48000 Hz is 1.6e-7 a frame,
    // less than half that: an addition moves nothing.
    const float from = 1000.0f;
    const float to = from + 0x1p-7f;
    // Both directions are tried because rising and falling use separate times and opposite
    // comparisons.
    for (const float target : {to, from - 0x1p-7f})
    {
        SCOPED_TRACE(target);
        ModuleHarness h(kTypeInertiaV);
        h.send(Event().initValue(from));
        EXPECT_EQ(h.render0(4), std::vector<float>(4, from));
        h.send(Event().initRiseTime(1000.0f)).send(Event().initFallTime(1000.0f));
        h.send(Event().initValue(target));
        // The times ask for 48000 frames, so finding the target within 64 shows that the ramp
        // ended early.
        const std::vector<float> out = h.render0(64);
        EXPECT_EQ(out.front(), from);
        EXPECT_EQ(out.back(), target);
        EXPECT_EQ(h.render0(8), std::vector<float>(8, target));
        EXPECT_TRUE(h.module().output(0).isConstant());
    }
}

TEST(UGInertiaVTest, ZeroNegativeAndTinyTimesStepInOneFrame)
{
    // 1e-7 ms is far less than one frame. All three times must give a finite step that lands on
    // the target in frame 1, after frame 0 has shown the old value.
    for (const float time : {0.0f, -10.0f, 1e-7f})
    {
        ModuleHarness h(kTypeInertiaV);
        h.send(Event().initRiseTime(time));
        h.render0(4);
        h.send(Event().initValue(1.0f));
        EXPECT_EQ(h.render0(4), (std::vector<float>{0.0f, 1.0f, 1.0f, 1.0f})) << time;
    }
}

} // namespace
} // namespace norl::test
