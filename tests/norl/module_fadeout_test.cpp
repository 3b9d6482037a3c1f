/*
 * Tests the fade-out module on two levels: the gain it applies to its input, and the voice it
 * gives back when a fade is over. Gate events open the module and start the fade, and the frames
 * are compared with a straight line. The voice tests put the module in a voice chain and watch the
 * chain's active flag, the slot state and the voice count. Release takes two steps there: the fade
 * reaches zero in one render call, and a later one frees the voice.
 */
#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace norl::test
{
namespace
{

ModuleHarness::Options inVoice()
{
    // Puts the module in a voice chain, which the tests then reach as chain 0 and voice slot 0.
    ModuleHarness::Options options;
    options.inVoiceChain = true;
    return options;
}

VoiceManager::SlotState slotOf(const ModuleHarness& h)
{
    const VoiceManager& voices = *h.stream().getVoiceManager();
    return voices.slot(0).state;
}

TEST(UGFadeOutTest, PassesWhileOpenThenFadesLinearlyAndCloses)
{
    // 1 ms at 48000 Hz: a step of 1/48 per frame.
    ModuleHarness h(kTypeFadeOut);
    // Without a gate the module starts closed, so even a sounding input gives zeros.
    h.feed(0, {2.0f, -2.0f}).send(Event().initReleaseTime(1.0f));
    EXPECT_EQ(h.render0(4), std::vector<float>(4, 0.0f));
    EXPECT_TRUE(h.module().output(0).isSilent());

    h.feed(0, {2.0f}).send(Event().initGate(true)).send(Event().initGate(false), 10);
    const std::vector<float> out = h.render0(100, 64);
    for (std::size_t i = 0; i < 10; ++i)
        ASSERT_EQ(out[i], 2.0f) << i;
    float gain = 1.0f;
    for (std::size_t i = 10; i < 56; ++i)
    {
        // The step comes before the output, so frame 10 is already 2 * 47 / 48. Step 48 falls on
        // frame 57; exact zeros are asked from 58 on, as rounding can cost one more frame.
        gain -= 1.0f / 48.0f;
        ASSERT_NEAR(out[i], 2.0f * gain, 1e-4f) << i;
    }
    for (std::size_t i = 58; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    // The render above still held sound, so the silent mark is looked for in the next one.
    h.render0(1);
    EXPECT_TRUE(h.module().output(0).isSilent());
}

TEST(UGFadeOutTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    // The first mark's frames become the reference, and the other two must match them bit for bit.
    // The 96-frame fade from frame 30 crosses a block edge at 64.
    std::vector<float> reference;
    for (const Mark mark : {Mark::constant, Mark::varying, Mark::unmarked})
    {
        ModuleHarness h(kTypeFadeOut);
        h.feed(0, {-0.75f}, mark).send(Event().initReleaseTime(2.0f));
        h.send(Event().initGate(true)).send(Event().initGate(false), 30);
        const std::vector<float> out = h.render0(300, 64);
        if (reference.empty())
            reference = out;
        else
            EXPECT_EQ(out, reference);
    }
}

TEST(UGFadeOutTest, AGateOnRaisesTheGainFromWhereItIsSoNoGateMakesTheLevelJump)
{
    // 1 ms at 48000 Hz: a step of 1/48 per frame. Down, up again, down again 30 frames later,
    // as "Voices" going down and up within its fade: the level never moves by more than a step.
    struct Case
    {
        const char* name;
        int upAfter;      // frames after the first gate off
        float secondFrom; // the gain the second fade starts from
    };
    constexpr float kStep = 1.0f / 48.0f;
    // In the first case 20 steps down leave 28/48, and 30 steps up are capped at 1. In the second
    // the gain has reached 0, so the same 30 steps only climb to 30/48.
    for (const Case& test : {Case{"up before the fade ends", 20, 1.0f},
                             Case{"up after a whole fade, without a reset", 100, 30.0f * kStep}})
    {
        SCOPED_TRACE(test.name);
        ModuleHarness h(kTypeFadeOut);
        const int down = 8;
        const int up = down + test.upAfter;
        const int downAgain = up + 30;
        h.feedConstant(0, 1.0f).send(Event().initReleaseTime(1.0f));
        h.send(Event().initGate(true))
            .send(Event().initGate(false), down)
            .send(Event().initGate(true), up)
            .send(Event().initGate(false), downAgain);
        // The 100 extra frames leave room for the second fade, at most 48 steps or so, to end
        // within this render.
        const std::vector<float> out = h.render0(downAgain + 100);
        for (std::size_t i = 1; i < out.size(); ++i)
            ASSERT_LE(std::fabs(out[i] - out[i - 1]), kStep + 1e-5f) << "frame " << i;
        // The gate off takes effect on its own frame, so this one is already a step lower: 29/48
        // in the second case.
        EXPECT_NEAR(out[static_cast<std::size_t>(downAgain)], test.secondFrom - kStep, 1e-5f);
        EXPECT_EQ(out.back(), 0.0f);
        h.render0(1);
        EXPECT_TRUE(h.module().output(0).isSilent());
    }
}

TEST(UGFadeOutTest, TheEndOfTheFadeReleasesTheVoice)
{
    // 35 ms at 48000 Hz: 1680 frames.
    ModuleHarness h(kTypeFadeOut, inVoice());
    h.feedConstant(0, 0.5f)
        .send(Event().initVoiceFinishes(true))
        .send(Event().initReleaseTime(35.0f))
        .send(Event().initGate(true));
    // An open gate alone does not occupy the slot; it changes state once the fade begins.
    EXPECT_EQ(h.render0(256), std::vector<float>(256, 0.5f));
    EXPECT_EQ(slotOf(h), VoiceManager::SlotState::free);

    h.send(Event().initGate(false));
    // 1600 of 1680 steps leave a gain of 80/1680, so the fade is still sounding and the voice must
    // be held.
    const std::vector<float> fade = h.render0(1600, 256);
    EXPECT_EQ(slotOf(h), VoiceManager::SlotState::releasing);
    EXPECT_TRUE(h.stream().getChain(0)->isActive());
    EXPECT_FALSE(h.module().isFinished());
    EXPECT_LT(fade[1599], fade[0]);
    EXPECT_GT(fade[1599], 0.0f);

    // This render continues at step 1601, so index 78 is step 1679, the last one clearly above
    // zero. Index 79 is skipped for rounding, and 80 must be exactly zero.
    const std::vector<float> end = h.render0(100);
    EXPECT_GT(end[78], 0.0f);
    EXPECT_EQ(end[80], 0.0f);
    EXPECT_TRUE(h.stream().getChain(0)->isActive()) << "the fade ended while rendering";

    // The finish is acted on in the render after the fade's end: the module reports finished, the
    // chain stops and the slot is freed.
    EXPECT_EQ(h.render0(8), std::vector<float>(8, 0.0f));
    EXPECT_TRUE(h.module().isFinished());
    EXPECT_FALSE(h.stream().getChain(0)->isActive());
    EXPECT_EQ(slotOf(h), VoiceManager::SlotState::free);
}

TEST(UGFadeOutTest, TheVoiceCountIsReadOnAnotherThreadWhileFadesReleaseTheVoice)
{
    // The editor's voice meter reads the count on the message thread while the audio thread
    // marks the voice releasing and frees it; the count is that of the last block's end.
    ModuleHarness h(kTypeFadeOut, inVoice());
    h.feedConstant(0, 0.5f)
        .send(Event().initVoiceFinishes(true))
        .send(Event().initReleaseTime(1.0f));
    std::atomic<bool> done{false};
    std::atomic<bool> strange{false};
    std::thread meter(
        [&]
        {
            // The reader only sets a flag; the verdict is asserted on the main thread after the
            // join. One voice is in play, so 0 and 1 are the valid counts.
            while (!done.load())
                if (const int count = h.stream().getActiveVoiceCount(); count != 0 && count != 1)
                    strange.store(true);
        });
    for (int round = 0; round < 200; ++round)
    {
        // The previous round ended with the chain inactive, so it has to be switched on again
        // before the module can render.
        h.stream().getChain(0)->setActive(true);
        h.send(Event().initGate(true)).send(Event().initGate(false), 4);
        // Twelve fade steps are done after this render, leaving 36/48. The 64 frames that follow
        // finish the fade, and the 8 after them free the voice.
        h.render0(16);
        ASSERT_EQ(h.stream().getActiveVoiceCount(), 1) << round; // releasing
        h.render0(64);
        h.render0(8);
        ASSERT_FALSE(h.stream().getChain(0)->isActive()) << round;
        ASSERT_EQ(h.stream().getActiveVoiceCount(), 0) << round; // free again
    }
    done.store(true);
    meter.join();
    EXPECT_FALSE(strange.load()) << "the meter read a count other than 0 or 1";
}

TEST(UGFadeOutTest, RepeatedGatesDoNotHideTheEndOfTheFade)
{
    struct Case
    {
        const char* name;
        int secondGateOff; // frame of the next render, or -1
        bool finishes;
        bool released;
    };
    // A second gate off arrives while the release is still pending. It must neither start a new
    // fade nor cancel the release, whether it comes at the first frame of that render or later.
    for (const Case& test : {
             Case{"a gate off right after the fade ended", 0, true, true},
             Case{"a gate off later in the next render", 5, true, true},
             Case{"without the flag the voice stays", 0, false, false},
         })
    {
        SCOPED_TRACE(test.name);
        ModuleHarness h(kTypeFadeOut, inVoice());
        h.feedConstant(0, 0.5f)
            .send(Event().initVoiceFinishes(test.finishes))
            .send(Event().initReleaseTime(1.0f))
            .send(Event().initGate(true))
            .send(Event().initGate(false), 16);
        h.render0(80); // the fade of 48 or 49 frames ends in here
        EXPECT_TRUE(h.stream().getChain(0)->isActive());
        if (test.secondGateOff >= 0)
            h.send(Event().initGate(false), test.secondGateOff);
        h.render0(8);
        // The flag decides the outcome: without it a completed fade leaves the chain active and
        // the module unfinished.
        EXPECT_EQ(h.stream().getChain(0)->isActive(), !test.released);
        EXPECT_EQ(h.module().isFinished(), test.released);
    }
}

} // namespace
} // namespace norl::test
