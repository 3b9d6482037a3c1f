#include "module_harness.h"
#include "norl/module/norl_module_level_meter.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace norl::test
{
namespace
{

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// The meter sits in the post chain with nothing reading it: being always
/// active is what makes it run.
class UGLevelMeterTest : public ::testing::Test
{
protected:
    ModuleHarness h{kTypeLevelMeter};

    LevelMeterValue& value() const
    {
        return *static_cast<LevelMeterValue*>(
            h.stream().getModuleValue(h.chain(), ModuleHarness::kModuleId));
    }
    float level() const { return value().level.load(); }
    bool clip() const { return value().clip.load() != 0; }
};

TEST_F(UGLevelMeterTest, FollowsPeaksAndFlagsFramesAboveOne)
{
    EXPECT_EQ(h.module().getValue(), &value());

    h.feed(0, {0.5f, 1.0f, 0.25f});
    h.render(2);
    EXPECT_EQ(level(), 1.0f);
    EXPECT_FALSE(clip());

    h.feed(0, {-1.01f});
    h.render(1);
    EXPECT_EQ(level(), 1.01f);
    EXPECT_TRUE(clip());
}

TEST_F(UGLevelMeterTest, FallsByTheDecayPerFrame)
{
    for (const Mark quiet : {Mark::silent, Mark::constant, Mark::varying})
    {
        SCOPED_TRACE(static_cast<int>(quiet));
        h.feed(0, {0.5f});
        h.render(1);
        h.feed(0, {0.0f}, quiet);
        h.render(48000, 480);
        float expected = 0.5f;
        for (int i = 0; i < 48000; ++i)
            expected *= 0.9999f;
        EXPECT_FLOAT_EQ(level(), expected);
        EXPECT_NEAR(level(), 0.5 * std::pow(0.9999, 48000), 1e-4);
    }
}

/// One second is 48000 frames, counted per sub-block of 256: the count runs
/// out in the 188th sub-block after the clip, and the flag clears at its end.
TEST_F(UGLevelMeterTest, ClipFlagHoldsForOneSecond)
{
    std::vector<float> clipAtTheEnd(256, 0.5f);
    clipAtTheEnd.back() = 1.5f;
    h.feed(0, clipAtTheEnd);
    h.render(256, 256);
    ASSERT_TRUE(clip());

    h.feed(0, {0.9f});
    h.render(187 * 256, 256);
    EXPECT_TRUE(clip());
    h.render(256, 256);
    EXPECT_FALSE(clip());
}

TEST_F(UGLevelMeterTest, EditorClearsTheFlagUntilTheNextClip)
{
    h.feed(0, {2.0f});
    h.render(1);
    value().clip.store(0);
    h.feed(0, {0.5f});
    h.render(1000);
    EXPECT_FALSE(clip());

    h.feed(0, {-2.0f});
    h.render(1);
    EXPECT_TRUE(clip());
}

TEST_F(UGLevelMeterTest, StreamResetClearsLevelAndFlag)
{
    h.feed(0, {3.0f});
    h.render(10);
    h.stream().requestReset(); // done at the start of the next block
    h.feed(0, {}, Mark::silent);
    h.render(1);
    EXPECT_EQ(level(), 0.0f);
    EXPECT_FALSE(clip());
}

/// Not-a-number and infinite frames never become the level, so the first
/// clean frame afterwards is metered as it is. An infinite frame clips.
TEST_F(UGLevelMeterTest, NonFiniteFramesDoNotStick)
{
    for (const float bad : {kNaN, kInf, -kInf})
    {
        SCOPED_TRACE(bad);
        h.stream().requestReset();
        h.feed(0, {0.25f, bad, bad, 0.5f});
        h.render(3);
        EXPECT_TRUE(std::isfinite(level()));
        EXPECT_EQ(clip(), std::isinf(bad));
        h.render(1);
        EXPECT_EQ(level(), 0.5f);
    }
}

TEST_F(UGLevelMeterTest, HugeSampleRateHoldsTheFlag)
{
    h.stream().setSampleRate(3e9f);
    h.feed(0, {2.0f});
    h.render(1);
    h.feed(0, {0.0f});
    h.render(10000, 256);
    EXPECT_TRUE(clip());
}

TEST(UGLevelMeterStates, SameLevelForAConstantAsForTheValueMarkedVarying)
{
    for (const Mark mark : {Mark::varying, Mark::unmarked})
    {
        ModuleHarness constant(kTypeLevelMeter), varying(kTypeLevelMeter);
        constant.feed(0, {0.7f}, Mark::constant);
        varying.feed(0, {0.7f}, mark);
        std::vector<float> levels[2];
        for (int round = 0; round < 3; ++round)
            for (ModuleHarness* h : {&constant, &varying})
            {
                h->render(100);
                h->feed(0, {0.2f}, h == &constant ? Mark::constant : mark);
                levels[h == &varying].push_back(
                    static_cast<LevelMeterValue*>(h->module().getValue())->level.load());
            }
        EXPECT_EQ(levels[0], levels[1]);
    }
}

TEST(UGLevelMeterLevels, EveryFrameCountsAsTheRuleSaysWhateverTheBlocks)
{
    // Quiet stretches, louder frames now and then, a burst, a steady hum at the level, a
    // not-a-number and an infinity: the level after each block is the frame-by-frame rule's,
    // to the bit.
    std::vector<float> signal(6000);
    unsigned seed = 3;
    for (std::size_t k = 0; k < signal.size(); ++k)
    {
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        signal[k] = k % 997 == 0 ? 0.9f : (k > 3000 && k < 3100 ? 4.0f * noise : 0.3f * noise);
        if (k >= 1500 && k < 2100)
            signal[k] = -0.95f;
    }
    signal[1234] = kNaN;
    signal[4321] = kInf;
    for (const int block : {32, 64, 256, 7})
    {
        SCOPED_TRACE(block);
        ModuleHarness h{kTypeLevelMeter};
        auto& value = *static_cast<LevelMeterValue*>(
            h.stream().getModuleValue(h.chain(), ModuleHarness::kModuleId));
        h.feed(0, signal);
        float expected = 0.0f;
        for (std::size_t at = 0; at + static_cast<std::size_t>(block) <= signal.size();
             at += static_cast<std::size_t>(block))
        {
            h.render(block, block);
            bool clipped = false;
            for (std::size_t k = at; k < at + static_cast<std::size_t>(block); ++k)
            {
                const float a = std::fabs(signal[k]);
                expected = a >= expected && a <= std::numeric_limits<float>::max()
                               ? a
                               : expected * 0.9999f;
                clipped |= a > 1.0f;
            }
            ASSERT_EQ(value.level.load(), expected) << "after frame " << at + block;
            if (clipped)
            {
                ASSERT_EQ(value.clip.load(), 1) << "after frame " << at + block;
            }
        }
    }
}

} // namespace
} // namespace norl::test
