#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace norl::test
{
namespace
{

constexpr float kInf = std::numeric_limits<float>::infinity();

ModuleHarness::Options at(float rate, bool inVoice = false)
{
    ModuleHarness::Options options;
    options.sampleRate = rate;
    options.inVoiceChain = inVoice;
    return options;
}

/// An event carrying a switch in its int word.
Event option(std::int32_t type, bool on)
{
    Event event(type);
    event.intValue = on ? 1 : 0;
    return event;
}

/// Sets the four times and the sustain level.
void shape(ModuleHarness& h, float attack, float decay, float sustain, float release)
{
    h.send(Event().initAttackTime(attack))
        .send(Event().initDecayTime(decay))
        .send(Event().initSustainLevel(sustain))
        .send(Event().initReleaseTime(release));
}

TEST(UGADSRTest, ZeroTimesHoldTheSustainFromTheFirstFrameAndReleaseAtOnce)
{
    ModuleHarness h(kTypeADSR);
    EXPECT_EQ(h.render0(16), std::vector<float>(16, 0.0f));
    EXPECT_TRUE(h.module().output(0).isSilent());

    shape(h, 0.0f, 0.0f, 0.5f, 0.0f);
    h.send(Event().initGate(true));
    // Attack and decay pass without a frame; sustain starts in this sub-block.
    EXPECT_EQ(h.render0(64), std::vector<float>(64, 0.5f));
    EXPECT_EQ(h.render0(64), std::vector<float>(64, 0.5f));
    EXPECT_TRUE(h.module().output(0).isConstant());

    h.send(Event().initGate(false));
    EXPECT_EQ(h.render0(64), std::vector<float>(64, 0.0f));
    h.render0(1);
    EXPECT_TRUE(h.module().output(0).isSilent());
}

TEST(UGADSRTest, AttackRunsOnTheSquareRootAndEndsShortOfOne)
{
    // 10 ms at 44100 Hz: 441 frames over two 256-frame sub-blocks, whose
    // distance to 1 stays above 0.05 at the boundary, so one coefficient.
    const float rate = 44100.0f;
    ModuleHarness h(kTypeADSR, at(rate));
    shape(h, 10.0f, 20.0f, 0.5f, 0.0f);
    h.send(Event().initGate(true));
    const std::vector<float> out = h.render0(1024, 256);

    const float k = 5000.0f / 10.0f / rate;
    EXPECT_NEAR(out[0], k * k, 1e-9f);
    for (int i = 1; i < 441; ++i)
    {
        const float before = 1.0f - std::sqrt(out[static_cast<std::size_t>(i - 1)]);
        const float now = 1.0f - std::sqrt(out[static_cast<std::size_t>(i)]);
        ASSERT_NEAR(now / before, 1.0f - k, 2e-4f) << "frame " << i;
    }
    const float peak = out[440];
    EXPECT_NEAR(peak, 0.987f, 1e-3f);
    EXPECT_LT(peak, 1.0f);
    // The decay starts from the peak: 20 ms, distance above 0.05.
    const float kd = 5000.0f / 20.0f / rate;
    EXPECT_NEAR(out[441], peak + (0.5f - peak) * kd, 1e-6f);
}

TEST(UGADSRTest, ANewSustainLevelGlidesOverItsOwnSegment)
{
    struct Case
    {
        float from, to, c; // c / 25 ms / rate is the first coefficient
    };
    const float rate = 48000.0f;
    const int glide = 1200; // 25 ms
    for (const Case& test : {Case{0.5f, 0.8f, 5000.0f}, Case{0.5f, 0.52f, 17000.0f}})
    {
        SCOPED_TRACE(test.to);
        ModuleHarness h(kTypeADSR, at(rate));
        shape(h, 0.0f, 0.0f, test.from, 0.0f);
        h.send(Event().initGate(true));
        h.render0(64);
        h.send(Event().initSustainLevel(test.to));
        const std::vector<float> out = h.render0(glide - 1, 256);
        const float k = test.c / 25.0f / rate;
        EXPECT_NEAR(out[0], test.from + (test.to - test.from) * k, 1e-6f);
        h.render0(1);
        EXPECT_FALSE(h.module().output(0).isConstant()) << "the glide's last frame";
        EXPECT_EQ(h.render0(8), std::vector<float>(8, test.to));
        EXPECT_TRUE(h.module().output(0).isConstant());
    }
}

TEST(UGADSRTest, RetriggerFollowsLegatoAndRestartFromZero)
{
    struct Case
    {
        const char* name;
        bool legato, restart;
        float first; // the first frame after a gate on while sustaining
    };
    const float rate = 48000.0f;
    const float k = 5000.0f / 10.0f / rate; // distance 0.5 to 1
    const float root = std::sqrt(0.5f);
    const float fromSustain = (root + (1.0f - root) * k) * (root + (1.0f - root) * k);
    for (const Case& test :
         {Case{"restarts from the level", false, false, fromSustain},
          Case{"restarts from zero", false, true, k * k}, Case{"legato holds", true, false, 0.5f}})
    {
        SCOPED_TRACE(test.name);
        ModuleHarness h(kTypeADSR, at(rate));
        shape(h, 10.0f, 0.0f, 0.5f, 0.0f);
        h.send(option(kLegato, test.legato))
            .send(option(kRestartFromZero, test.restart))
            .send(Event().initGate(true));
        h.render0(1024, 256);
        h.send(Event().initGate(true));
        const std::vector<float> out = h.render0(4);
        EXPECT_NEAR(out[0], test.first, 1e-6f);
        if (test.legato)
        {
            EXPECT_TRUE(h.module().output(0).isConstant());
            // A gate on after a gate off restarts.
            h.send(Event().initGate(false)).send(Event().initGate(true), 2);
            const std::vector<float> again = h.render0(4);
            EXPECT_EQ(again[0], 0.0f);
            EXPECT_NEAR(again[2], k * k, 1e-9f);
        }
    }
}

TEST(UGADSRTest, ALegatoGateOnThatDoesNotRestartKeepsTheLevelEvenWhenSetToRestartFromZero)
{
    // Restarting from zero belongs to a restart. Were the level zeroed under a held note, the
    // sustain would still show 0.5 and the release then start from 0: a click.
    const float rate = 48000.0f;
    ModuleHarness h(kTypeADSR, at(rate));
    shape(h, 10.0f, 0.0f, 0.5f, 10.0f);
    h.send(option(kLegato, true)).send(option(kRestartFromZero, true)).send(Event().initGate(true));
    h.render0(1024, 256);
    h.send(Event().initGate(true));
    EXPECT_EQ(h.render0(4), std::vector<float>(4, 0.5f));
    h.send(Event().initGate(false));
    const float k = 5000.0f / 10.0f / rate;
    EXPECT_NEAR(h.render0(4)[0], 0.5f - 0.5f * k, 1e-6f);
}

TEST(UGADSRTest, TimesAndLevelsOutOfRangeStayFinite)
{
    // Negative times act as 0 and a time that is not a number is ignored.
    for (const float attack : {-5.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        ModuleHarness h(kTypeADSR);
        shape(h, attack, 0.0f, 0.5f, 0.0f);
        h.send(Event().initGate(true));
        EXPECT_EQ(h.render0(4), std::vector<float>(4, 0.5f)) << attack;
    }
    // Endless attacks barely move; endless levels are held finite.
    for (const float huge : {kInf, 1e30f, 3e38f})
    {
        ModuleHarness h(kTypeADSR);
        shape(h, huge, 0.0f, huge, huge);
        h.send(Event().initGate(true));
        for (const float v : h.render0(600, 256))
            ASSERT_TRUE(v >= 0.0f && v < 1e-6f) << huge;
        shape(h, 0.0f, 0.0f, huge, huge);
        h.send(Event().initGate(true));
        for (const float v : h.render0(600, 256))
            ASSERT_TRUE(std::isfinite(v)) << huge;
    }
}

// --------------------------------------------------------------- voices

VoiceManager::SlotState slotOf(const ModuleHarness& h)
{
    const VoiceManager& voices = *h.stream().getVoiceManager();
    return voices.slot(0).state;
}

TEST(UGADSRTest, TheEndOfTheReleaseReleasesTheVoice)
{
    ModuleHarness h(kTypeADSR, at(48000.0f, true));
    h.send(Event().initVoiceFinishes(true));
    shape(h, 0.0f, 0.0f, 0.5f, 10.0f); // release: 480 frames
    h.send(Event().initGate(true));
    h.render0(256);
    EXPECT_EQ(slotOf(h), VoiceManager::SlotState::free);

    h.send(Event().initGate(false));
    const std::vector<float> release = h.render0(400);
    EXPECT_EQ(slotOf(h), VoiceManager::SlotState::releasing);
    EXPECT_LT(release[0], 0.5f);
    EXPECT_GT(release[399], 0.0f);
    EXPECT_TRUE(h.stream().getChain(0)->isActive());

    // The release computes 480 frames; the next configure releases the voice.
    const std::vector<float> tail = h.render0(81);
    EXPECT_GT(tail[79], 0.0f);
    EXPECT_EQ(tail[80], 0.0f);
    EXPECT_TRUE(h.stream().getChain(0)->isActive());
    EXPECT_EQ(h.render0(8), std::vector<float>(8, 0.0f));
    EXPECT_FALSE(h.stream().getChain(0)->isActive());
    EXPECT_EQ(slotOf(h), VoiceManager::SlotState::free);
    EXPECT_TRUE(h.module().isFinished());
}

TEST(UGADSRTest, EveryWayIntoSilenceReleasesAFinishingVoice)
{
    struct Case
    {
        const char* name;
        bool finishes;
        float sustain;
        bool secondGateOff; // after the release has ended
        bool offWithOn;     // gate off in the same frame as the gate on
        bool released;
    };
    for (const Case& test : {
             Case{"a second gate off after the release", true, 0.5f, true, false, true},
             Case{"a gate off before anything sounded", true, 0.5f, false, true, true},
             Case{"a decay to a sustain of 0", true, 0.0f, false, false, true},
             Case{"without the flag the voice stays", false, 0.5f, true, false, false},
         })
    {
        SCOPED_TRACE(test.name);
        ModuleHarness h(kTypeADSR, at(48000.0f, true));
        h.send(Event().initVoiceFinishes(test.finishes));
        shape(h, 1.0f, 1.0f, test.sustain, 1.0f);
        h.send(Event().initGate(true));
        if (test.offWithOn)
            h.send(Event().initGate(false));
        h.render0(256);
        if (test.sustain > 0.0f && !test.offWithOn)
        {
            h.send(Event().initGate(false));
            h.render0(100); // the release (48 frames) ends here
        }
        if (test.secondGateOff)
            h.send(Event().initGate(false));
        h.render0(8);
        EXPECT_EQ(h.stream().getChain(0)->isActive(), !test.released);
        EXPECT_EQ(h.module().isFinished(), test.released);
    }
}

} // namespace
} // namespace norl::test
