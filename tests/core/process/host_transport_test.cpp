// What the engine's transport receives from the host's play head, block by block.
#include "core/process/host_transport.h"
#include "norl/norl_audiostream_handle.h"
#include "norl/voice/norl_audiostream.h"
#include "tests/core/recording_process.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora::test
{
namespace
{

/// A host's play head that says whatever the test sets, or nothing at all.
class ScriptedPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!answers)
            return {};
        return info;
    }

    // Sets only these three fields; a time signature or loop set on info before stays in force.
    void play(double ppq, double bpm = 120.0)
    {
        info.setIsPlaying(true);
        info.setPpqPosition(ppq);
        info.setBpm(bpm);
    }
    // Leaves the position and the loop as they were, so a stopped host keeps reporting its old
    // position, and movement seen by the engine comes from the transport.
    void stop(double bpm = 120.0)
    {
        info.setIsPlaying(false);
        info.setBpm(bpm);
    }

    PositionInfo info;
    bool answers = true;
};

class HostTransportTest : public testing::Test
{
protected:
    // Runs the update for one host block; state() then shows what the engine received for it.
    void block(int frames, float rate = 44100.0f)
    {
        transport.update(&playHead, engine, process, frames, rate);
    }
    const norl::TransportState& state() const { return *engine.stream().getTransportState(); }

    ScriptedPlayHead playHead;
    norl::AudioStreamHandle engine;
    // Declared before process, which is built from it.
    EventQueue queue;
    RecordingProcess process{ProcessServices{queue}};
    HostTransport transport;
};

TEST_F(HostTransportTest, AStoppedHostLetsThePositionRunOnFromTheLastOne)
{
    playHead.play(8.0);
    playHead.info.setTimeSignature(juce::AudioPlayHead::TimeSignature{3, 8});
    block(441);
    EXPECT_EQ(state().position, 8.0);
    EXPECT_TRUE(state().playing);
    EXPECT_EQ(state().numerator, 3);
    EXPECT_EQ(state().denominator, 8);

    // 441 frames at 44.1 kHz and 120 bpm are 0.02 quarter notes.
    playHead.stop();
    // The advance adds up from the last position sent: 8.02, 8.04, 8.06. Starting from the host's
    // position, still 8.0, would give 8.02 each time.
    for (int n = 1; n <= 3; ++n)
    {
        block(441);
        EXPECT_NEAR(state().position, 8.0 + 0.02 * n, 1e-12) << n;
        EXPECT_FALSE(state().playing);
        EXPECT_NEAR(transport.snapshot().record().ppqPosition, state().position, 1e-12);
    }
}

TEST_F(HostTransportTest, APlayingHostWhosePositionStandsStillCountsAsStopped)
{
    playHead.play(4.0);
    block(441);
    block(441); // the same position again: stalled
    // 4.0 plus one block of 0.02 quarter notes. Only the position is treated as stopped; the
    // playing flag still follows the host.
    EXPECT_NEAR(state().position, 4.02, 1e-12);
    EXPECT_TRUE(state().playing);
    // A position that moves again is taken as it is, 5.0, with nothing left of the free run.
    playHead.play(5.0);
    block(441);
    EXPECT_EQ(state().position, 5.0);
}

TEST_F(HostTransportTest, TheFreeRunningPositionWrapsAtTheTransportCycle)
{
    // The first stopped block goes from 0.01 below the cycle's end to 0.01 past it, which wraps to
    // 0.01; the second adds 0.02, giving 0.03.
    playHead.play(262144.0 - 0.01);
    block(441);
    playHead.stop();
    block(441);
    block(441);
    // The tolerance is wider than elsewhere because doubles near 262144 lie about 3e-11 apart, too
    // coarse for 1e-12.
    EXPECT_NEAR(state().position, 0.03, 1e-9);
}

TEST_F(HostTransportTest, TempoBelowOneBeatPerMinuteIsTakenAs120)
{
    // A fraction below one, zero and a negative tempo take the same replacement.
    for (const double bpm : {0.5, 0.0, -10.0})
    {
        playHead.stop(bpm);
        block(441);
        EXPECT_EQ(state().tempo, 120.0f) << bpm;
    }
}

TEST_F(HostTransportTest, LoopsReachTheEngineOnlyWhilePlaying)
{
    playHead.play(1.0);
    playHead.info.setIsLooping(true);
    playHead.info.setLoopPoints(juce::AudioPlayHead::LoopPoints{2.0, 6.0});
    block(64);
    EXPECT_TRUE(state().looping);
    EXPECT_EQ(state().loopStart, 2.0);
    EXPECT_EQ(state().loopEnd, 6.0);
    // The play head still reports the loop and its points, so it is the stopped state alone that
    // clears looping.
    playHead.stop();
    block(64);
    EXPECT_FALSE(state().looping);
}

TEST_F(HostTransportTest, WithoutFreeRunningOrWithoutAnswerThePositionStays)
{
    playHead.play(2.0);
    block(441);
    playHead.stop();
    // With free running off, the stopped block must send 2.0 again instead of 2.02.
    process.freeRunning = false;
    block(441);
    EXPECT_EQ(state().position, 2.0);

    // A play head without an answer is a stopped host whose snapshot stays: the position
    // goes one block past it and no further.
    process.freeRunning = true;
    playHead.answers = false;
    block(441);
    block(441);
    // Both unanswered blocks start from the snapshot's 2.0, so the second sends 2.02 again and not
    // 2.04.
    EXPECT_NEAR(state().position, 2.02, 1e-12);
    EXPECT_EQ(transport.snapshot().record().ppqPosition, 2.0);
}

} // namespace
} // namespace velmora::test
