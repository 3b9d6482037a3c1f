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

constexpr float kRate = 48000.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

float incrementFor(float hz, float rate = kRate)
{
    return std::min(std::fabs(hz * (1.0f / rate)), 0.5f);
}

/// The plain loop: each frame is the phase before that frame's float advance.
std::vector<float> accumulate(float phase, float increment, int frames)
{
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

TEST(UGPhasorHzTest, ConstantFrequencyFollowsPlainAccumulationInEverySubBlock)
{
    struct Case
    {
        float hz;
        int block;
        float increment;
        float rate = kRate;
    };
    // At 32768 Hz an increment is hz * 2^-15 exactly: 2^-10 + 2^-25 lies half an ulp off the
    // grid of [0.5, 1), where float sums round by the tie rule.
    constexpr float kTieHz = 32.0f + 0x1p-10f;
    const Case cases[] = {
        {0.0f, 256, 0.0f},                 // the phase holds
        {0.37f, 256, incrementFor(0.37f)}, // a slow LFO: long accumulated runs
        {7.3f, 256, incrementFor(7.3f)},   // runs from just above 0 through every binade
        {kTieHz, 256, 0x1p-10f + 0x1p-25f, 32768.0f},
        {440.0f, 256, incrementFor(440.0f)},   // about two wraps a sub-block
        {-440.0f, 64, incrementFor(440.0f)},   // runs forwards at |f|
        {1234.5f, 100, incrementFor(1234.5f)}, // wraps at odd offsets
        {kRate * 0.75f, 256, 0.5f},            // above Nyquist: half a cycle a frame
        {1e30f, 37, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hz);
        ModuleHarness h(kTypePhasorHz, {.sampleRate = c.rate});
        h.feedConstant(0, c.hz);
        const int frames = c.hz < 10.0f && c.hz > 0.0f ? 3 * 48000 : 4096;
        const auto out = h.render(frames, c.block);
        EXPECT_EQ(out[1], std::vector<float>(out[1].size(), c.increment));
        EXPECT_TRUE(inUnitRange(out[0]));
        EXPECT_EQ(out[0][0], 0.0f);

        const auto phase = [&](int frame) { return out[0][static_cast<std::size_t>(frame)]; };
        for (int start = 0; start < frames; start += c.block)
        {
            const int length = std::min(c.block, frames - start);
            const auto expected = accumulate(phase(start), c.increment, length + 1);
            float worst = 0.0f;
            for (int i = 0; i < length; ++i)
                worst = std::max(
                    worst, phaseDistance(phase(start + i), expected[static_cast<std::size_t>(i)]));
            // The phase carried into the next sub-block.
            if (start + length < frames)
                worst = std::max(worst, phaseDistance(phase(start + length), expected.back()));
            if (static_cast<float>(length) * c.increment + phase(start) < 1.0f)
                EXPECT_EQ(worst, 0.0f) << "no wrap due: plain accumulation, at frame " << start;
            else
                EXPECT_LE(worst, 1e-5f) << "runs between wraps, at frame " << start;
        }
    }
}

TEST(UGPhasorHzTest, VaryingFrequencyAccumulatesInFloatsFrameByFrame)
{
    // Two seconds: a phase kept exactly would have drifted visibly by now.
    for (const Mark mark : {Mark::varying, Mark::unmarked})
    {
        ModuleHarness h(kTypePhasorHz);
        h.feed(0, {0.37f}, mark);
        std::vector<float> slow = accumulate(0.0f, incrementFor(0.37f), 96001);
        const float carried = slow.back();
        slow.pop_back();
        EXPECT_EQ(h.render0(96000, 256), slow);

        h.feed(0, {440.0f}, mark);
        const auto out = h.render(4096, 100);
        EXPECT_EQ(out[0], accumulate(carried, incrementFor(440.0f), 4096));
        EXPECT_EQ(out[1], std::vector<float>(4096, incrementFor(440.0f)));
    }
}

TEST(UGPhasorHzTest, FrequencyCheckAndHostileFrequencies)
{
    ModuleHarness h(kTypePhasorHz);
    const float a = incrementFor(1.0f);
    // Within 4e-5 of the frequency the increment was computed for: kept;
    // beyond it, or not a number: recomputed. A NaN frequency holds the phase.
    h.feed(0, {1.0f, 1.00003f, 1.00006f, kNaN, kNaN, 1.0f, -1.0f, kInf, -kInf, 2.0f});
    const auto out = h.render(10);
    EXPECT_EQ(out[1], (std::vector<float>{a, a, incrementFor(1.00006f), 0.0f, 0.0f, a, a, 0.5f,
                                          0.5f, incrementFor(2.0f)}));
    EXPECT_TRUE(inUnitRange(out[0]));
    EXPECT_EQ(out[0][4], out[0][3]);
    EXPECT_EQ(out[0][5], out[0][4]);
    EXPECT_EQ(out[0][6], out[0][5] + a);
    EXPECT_NEAR(out[0][9], out[0][7], 1e-6f) << "two half cycles";
}

TEST(UGPhasorHzTest, SampleRateChangeRecomputesAndResetKeepsThePhase)
{
    ModuleHarness h(kTypePhasorHz);
    h.feedConstant(0, 480.0f);
    const auto before = h.render(100);
    EXPECT_EQ(before[1][0], incrementFor(480.0f));

    h.stream().setSampleRate(96000.0f);
    h.stream().requestReset();
    const auto after = h.render(100);
    EXPECT_EQ(after[1][0], incrementFor(480.0f, 96000.0f));
    EXPECT_LE(phaseDistance(after[0][0], before[0][99] + before[1][0]), 1e-6f)
        << "the phase runs on";
}

TEST(UGPhasorHzTest, InsideAFeedbackCycleRendersAsOutsideOne)
{
    // Frequency = 480 Hz + the phasor's own phase: it changes every frame.
    PhasorInACycle cycle(kTypePhasorHz, 0, 480.0f, 0.0f);
    cycle.render(1000, 300);
    ModuleHarness h(kTypePhasorHz);
    h.feed(0, cycle.cycleInputFrames());
    const auto out = h.render(1000, 300);
    EXPECT_EQ(cycle.phase, out[0]);
    EXPECT_EQ(cycle.increment, out[1]);
    EXPECT_GT(cycle.increment[999], cycle.increment[0]);
}

} // namespace
} // namespace norl::test
