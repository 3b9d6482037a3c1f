/*
 * Checks when the tempo phasor takes its phase from the song position and when it runs on freely.
 * The tests set position and play state on the harness stream, queue counts or a resync mode as
 * events, then render: output 0 carries the phase, output 1 the increment per frame. Phase and
 * transport state carry over from one render to the next, so the order of blocks matters. At one
 * quarter note a cycle, each 480-frame block moves the phase by 0.02, and the expected values
 * build on that.
 */
#include "module_harness.h"
#include "module_phasor_patch.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace norl::test
{
namespace
{

// 120 bpm is two quarter notes a second, so one quarter note lasts 48000 / 2 = 24000 frames.
constexpr double kQuartersPerFrame = 1.0 / 24000.0; // 120 bpm at 48 kHz

Event count(std::int32_t type, std::int32_t value)
{
    Event e(type);
    e.intValue = value;
    return e;
}

/// Renders one host block of 480 frames (0.02 quarter notes) with the song
/// at `position` and returns its phase frames.
std::vector<float> block(ModuleHarness& h, double position, bool playing = true)
{
    h.stream().setPpqPosition(position);
    h.stream().setPlaying(playing, false);
    return h.render0(480);
}

TEST(UGPhasorTempoTest, StartsAtTheSongPositionInCyclesOfBeatsTimesFourOverDivision)
{
    struct Case
    {
        double position;
        std::int32_t beats, division;
        float phase;
    };
    // The phase is the fraction of position / cycle: 3 beats of division 8 make 3 * 4 / 8 = 1.5
    // quarter notes, and 2.5 / 1.5 = 1.667 leaves 2/3. A negative position gives 0; it is not
    // wrapped to 0.5.
    const Case cases[] = {
        {2.5, 1, 4, 0.5f},                            // one quarter note a cycle
        {2.5, 3, 8, 2.0f / 3.0f},                     // 1.5 quarter notes a cycle
        {7.0, 2, 4, 0.5f},        {-0.5, 1, 4, 0.0f}, // pre-roll
        {2.5, 0, -3, 0.625f}, // counts below 1 count as 1: four quarter notes
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.position);
        ModuleHarness h(kTypePhasorTempo);
        h.send(count(kBeats, c.beats)).send(count(kDivision, c.division));
        h.stream().setPpqPosition(c.position);
        h.stream().setPlaying(true, false);
        const auto out = h.render(300);
        const double cycle = std::max(c.beats, 1) * 4.0 / std::max(c.division, 1);
        const double increment = kQuartersPerFrame / cycle;
        EXPECT_FLOAT_EQ(out[0][0], c.phase);
        // The sum needs no wrap: phases start at 2/3 or lower, and 299 frames add at most 299 /
        // 24000 = 0.0125.
        EXPECT_NEAR(out[0][299], c.phase + 299.0 * increment, 1e-6);
        EXPECT_FLOAT_EQ(out[1][0], static_cast<float>(increment));
    }
}

TEST(UGPhasorTempoTest, ModeZeroAlignsOnlyWhenTheTransportStarts)
{
    ModuleHarness h(kTypePhasorTempo);
    EXPECT_EQ(block(h, 0.0, false)[0], 0.0f);
    EXPECT_NEAR(block(h, 5.25, false)[0], 0.02, 1e-6) << "stopped: runs freely";
    EXPECT_NEAR(block(h, 5.25)[0], 0.25, 1e-6) << "the transport starts";
    // 0.25 plus one block is 0.27; aligning to the song would have given 0.6.
    EXPECT_NEAR(block(h, 9.6)[0], 0.27, 1e-6) << "playing: runs freely";
    // Without this stopped block the next one would not count as a start, and the phase would run
    // on.
    block(h, 9.62, false);
    EXPECT_NEAR(block(h, 9.6)[0], 0.6, 1e-6) << "started again";
}

TEST(UGPhasorTempoTest, ModeOneFollowsTheSongAtEveryBlockOnceItDriftsBy1Over32)
{
    ModuleHarness h(kTypePhasorTempo);
    h.send(count(kResyncMode, 1));
    EXPECT_EQ(block(h, 0.0)[0], 0.0f);
    // The limit is 1/32 = 0.03125 of a cycle, so the two drifts, 0.03 and 0.04, lie on either side
    // of it.
    EXPECT_NEAR(block(h, 0.02 + 0.03)[0], 0.02, 1e-6) << "0.03 behind: kept";
    EXPECT_NEAR(block(h, 0.04 + 0.04)[0], 0.08, 1e-6) << "0.04 behind: moved";
}

TEST(UGPhasorTempoTest, RequestedResyncsAlignEvenASmallDrift)
{
    // Each block the song is 0.01 cycle ahead of the phase: below 1/32, so
    // only a requested resync moves the phase.
    ModuleHarness h(kTypePhasorTempo);
    EXPECT_EQ(block(h, 0.0)[0], 0.0f);
    EXPECT_NEAR(block(h, 0.03)[0], 0.02, 1e-6);
    h.stream().requestReset();
    // Running on from 0.02 would give 0.04 here.
    EXPECT_NEAR(block(h, 0.05)[0], 0.05, 1e-6) << "after a reset";
    h.send(count(kBeats, 1)).send(count(kDivision, 4));
    EXPECT_NEAR(block(h, 0.08)[0], 0.07, 1e-6) << "unchanged counts ask for nothing";

    // A sample-rate change halves the increment and aligns the phase.
    h.stream().setSampleRate(96000.0f);
    h.stream().setPpqPosition(0.1);
    const auto out = h.render(480);
    EXPECT_NEAR(out[0][0], 0.1, 1e-6);
    EXPECT_FLOAT_EQ(out[1][0], static_cast<float>(kQuartersPerFrame / 2.0));
}

TEST(UGPhasorTempoTest, AResyncWithinABlockUsesThePositionOfItsSubBlock)
{
    ModuleHarness h(kTypePhasorTempo);
    block(h, 10.0);
    h.stream().setPpqPosition(20.0);
    // The transport already plays in mode 0, so the jump to 20.0 has no effect until the new count
    // asks for a resync.
    h.send(count(kBeats, 2), 100); // two quarter notes a cycle from frame 100 on
    const auto out = h.render(300);
    EXPECT_NEAR(out[0][99], 0.02 + 99.0 * kQuartersPerFrame, 1e-6);
    // At frame 100 the song stands at 20 + 100/24000 quarter notes. Divided by the cycle of 2,
    // that leaves 50/24000; aligning to the start of the block would give 0.
    EXPECT_NEAR(out[0][100], 100.0 * kQuartersPerFrame / 2.0, 1e-6);
    EXPECT_FLOAT_EQ(out[1][99], static_cast<float>(kQuartersPerFrame));
    EXPECT_FLOAT_EQ(out[1][100], static_cast<float>(kQuartersPerFrame / 2.0));
}

TEST(UGPhasorTempoTest, HostileTransportAndCountsKeepThePhaseInItsCycle)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double positions[] = {std::nan(""), inf, -inf, 1e300, -1e300, 3e38, 1e-300, 4.0};
    const std::int32_t counts[] = {INT_MIN, 0, 1, 7, INT_MAX};
    for (const float tempo : {120.0f, std::numeric_limits<float>::infinity(), 1e-30f, 3e38f})
        for (const std::int32_t beats : counts)
            for (const std::int32_t division : counts)
            {
                // One harness runs through the whole list of positions, so a NaN or infinity stuck
                // in the phase would show in the later, ordinary renders.
                ModuleHarness h(kTypePhasorTempo);
                h.stream().setTempo(tempo);
                h.send(count(kBeats, beats)).send(count(kDivision, division));
                for (const double position : positions)
                {
                    h.send(count(kResyncMode, beats)).send(count(kBeats, division));
                    h.stream().setPpqPosition(position);
                    h.stream().setPlaying(beats != division, false);
                    const auto out = h.render(300, 160);
                    EXPECT_TRUE(inUnitRange(out[0])) << tempo << " " << beats << " " << division;
                    for (const float increment : out[1])
                        ASSERT_TRUE(increment >= 0.0f && increment <= 0.5f);
                }
            }
}

} // namespace
} // namespace norl::test
