/*
 * Checks the phasor whose increment comes from a pitch through a tuner and whose phase restarts
 * when its sync input falls. Input 0 is the pitch and input 1 the sync; output 0 is the phase and
 * output 1 the increment. Expected frames come from a plain float loop and are mostly compared for
 * exact equality, so the reference has to round just as the module does. The last test records a
 * phasor inside a feedback cycle and replays its input to one outside.
 */
#include "module_harness.h"
#include "module_phasor_patch.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace norl::test
{
namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

float incrementFor(const Tuner& tuner, float pitch)
{
    // Multiplies by the reciprocal, since dividing by 48000 could differ in the last bit and the
    // results are compared exactly.
    return std::min(tuner.toHz(pitch) * (1.0f / 48000.0f), 0.5f);
}

/// The plain loop: each frame is the phase before that frame's float advance.
std::vector<float> accumulate(float phase, float increment, int frames)
{
    // Adds step by step, because start + n * increment would round differently. One subtraction is
    // enough to wrap: the phase is below 1 and the increment at most 0.5.
    std::vector<float> out(static_cast<std::size_t>(frames));
    for (float& frame : out)
    {
        frame = phase;
        phase += increment;
        if (phase >= 1.0f)
            phase -= 1.0f;
    }
    return out;
}

TEST(UGPhasorTunedTest, PitchSetsTheIncrementThroughTheTunerWhateverItsState)
{
    const Tuner_Standard tuner;
    struct Case
    {
        float pitch;
        float increment;
    };
    const Case cases[] = {
        {0.0f, incrementFor(tuner, 0.0f)},              // 329.63 Hz
        {5.0f / 64.0f, incrementFor(tuner, 0.078125f)}, // 440 Hz
        {-3.0f, incrementFor(tuner, -3.0f)},            // far below audio
        {3.0f, 0.5f},                                   // limited to Nyquist
        {kInf, 0.5f},
        {-kInf, 0.0f},
        {kNaN, 0.0f}, // no frequency: the phase holds
    };
    // How the input is marked must not change a single frame. Blocks of 128 also make the phase
    // carry over seven block borders.
    for (const Case& c : cases)
        for (const Mark mark : {Mark::constant, Mark::varying, Mark::unmarked})
        {
            SCOPED_TRACE(c.pitch);
            ModuleHarness h(kTypePhasorTuned);
            h.feed(0, {c.pitch}, mark);
            const auto out = h.render(1000, 128);
            EXPECT_EQ(out[0], accumulate(0.5f, c.increment, 1000)) << "starts at 0.5";
            EXPECT_EQ(out[1], std::vector<float>(1000, c.increment));
        }
}

TEST(UGPhasorTunedTest, AFallingSyncRestartsThePhaseAtTheSyncValue)
{
    ModuleHarness h(kTypePhasorTuned);
    const float inc = incrementFor(Tuner_Standard(), 0.0f);
    h.feedConstant(0, 0.0f);
    // A restart needs a value below the one before it. The step from 0.05 to 0.3 rises, so the
    // phase just advances; 0.3 to 0.2 falls and restarts at 0.2.
    h.feed(1, {0.9f, 0.9f, 0.9f, 0.9f, 0.05f, 0.3f, 0.2f, -0.25f, kNaN, 0.1f, 9.0f, 7.5f});
    const auto phase = h.render0(16);
    EXPECT_EQ(phase[3], accumulate(0.5f, inc, 4)[3]) << "a steady sync leaves the phase alone";
    EXPECT_EQ(phase[4], 0.05f) << "in the very frame the sync falls";
    EXPECT_EQ(phase[5], 0.05f + inc);
    EXPECT_EQ(phase[6], 0.2f);
    EXPECT_EQ(phase[7], 0.75f) << "wrapped into the cycle";
    EXPECT_EQ(phase[8], 0.75f + inc) << "not a number never restarts";
    // 0.1 follows a NaN, and no comparison with NaN is true, so this frame does not count as a
    // fall either.
    EXPECT_EQ(phase[9], 0.75f + inc + inc);
    // 7.5 falls from 9.0 and keeps only its fraction, 0.5.
    EXPECT_EQ(phase[11], 0.5f);
    EXPECT_TRUE(inUnitRange(phase));
}

TEST(UGPhasorTunedTest, AConstantSyncNeverRestartsButCountsAsThePreviousValue)
{
    ModuleHarness h(kTypePhasorTuned);
    const float inc = incrementFor(Tuner_Standard(), 0.0f);
    h.feedConstant(0, 0.0f).feedConstant(1, -1.0f);
    EXPECT_EQ(h.render0(300, 100), accumulate(0.5f, inc, 300));
    // Had the constant 0.8 not been remembered, 0.6 would be compared with the earlier -1.0 and
    // look like a rise.
    h.feedConstant(1, 0.8f);
    h.render0(10);
    h.feed(1, {0.6f});
    EXPECT_EQ(h.render0(1)[0], 0.6f) << "0.6 falls below the constant 0.8 before it";
}

TEST(UGPhasorTunedTest, ResetRestartsAtOneHalf)
{
    ModuleHarness h(kTypePhasorTuned);
    h.feedConstant(0, 0.2f);
    EXPECT_NE(h.render0(100)[99], 0.5f);
    h.stream().requestReset();
    EXPECT_EQ(h.render0(1)[0], 0.5f);
}

TEST(UGPhasorTunedTest, ANewTunerAppliesFromTheNextHostBlock)
{
    ModuleHarness h(kTypePhasorTuned);
    h.feedConstant(0, 0.0f);
    const float standard = incrementFor(Tuner_Standard(), 0.0f);
    EXPECT_EQ(h.render(64)[1][63], standard);
    Event octaveUp(kTunerKind);
    octaveUp.intValue = 1;
    h.send(octaveUp);
    EXPECT_EQ(h.render(64)[1][63], standard) << "the block's tuner was taken at its start";
    // A module that worked out its increment only when the pitch changed would still give the old
    // one here.
    EXPECT_EQ(h.render(64)[1][0], incrementFor(Tuner_Standard_C5(), 0.0f))
        << "even though the pitch holds";
}

TEST(UGPhasorTunedTest, InsideAFeedbackCycleRendersAsOutsideOne)
{
    // Through the pitch (pitch = phase + 0.2, sync constant) and through the
    // sync (sync = phase + 0.25, pitch constant): the sync then falls at
    // every wrap and restarts the phase.
    for (const int cycleInput : {0, 1})
    {
        SCOPED_TRACE(cycleInput);
        const float c = cycleInput == 0 ? 0.2f : 0.25f;
        const float other = cycleInput == 0 ? 0.3f : 0.1f;
        PhasorInACycle cycle(kTypePhasorTuned, cycleInput, c, other);
        cycle.render(2000, 300);
        ModuleHarness h(kTypePhasorTuned);
        // Replays the exact frames the phasor read in the cycle, so any difference comes from
        // rendering frame by frame rather than in blocks.
        h.feed(cycleInput, cycle.cycleInputFrames()).feedConstant(1 - cycleInput, other);
        const auto out = h.render(2000, 300);
        EXPECT_EQ(cycle.phase, out[0]);
        EXPECT_EQ(cycle.increment, out[1]);
        EXPECT_TRUE(inUnitRange(cycle.phase));
    }
}

} // namespace
} // namespace norl::test
