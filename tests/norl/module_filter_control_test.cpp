// What the two filters share: how they follow their pitch and resonance,
// when they fall silent, and how they come back from bad input, a new
// sample rate, a reset and rendering frame by frame inside a cycle.
#include "filter_measure.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace norl::test
{
namespace
{

constexpr std::int32_t kLowpass = 0;
constexpr std::int32_t kHighpass = 1;
constexpr std::int32_t kBandpass = 2; ///< of the state-variable filter
constexpr std::int32_t kNotch = 3;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::string name(const Tuning& t)
{
    return std::string(t.module == kTypeGenFilter ? "gen" : "dl") + " type " +
           std::to_string(t.type);
}

/// A ramp that climbs 0.0085 a frame from `from` and stops at `to`.
std::vector<float> slewRamp(float from, float to, int frames)
{
    std::vector<float> ramp(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        ramp[static_cast<std::size_t>(i)] =
            std::min(from + 0.0085f * static_cast<float>(i + 1), to);
    return ramp;
}

TEST(FilterControlTest, APitchJumpSlewsAt0Point0085AFrame)
{
    struct Case
    {
        Tuning tuning;
        Mark pitchMark;
        Mark resonanceMark;
        bool slews;
    };
    // The first-order sections follow the pitch input alone; the notch and
    // the state-variable filter slew when either control varies.
    const Case cases[] = {
        {{kTypeGenFilter, kLowpass, 0.0f}, Mark::varying, Mark::constant, true},
        {{kTypeGenFilter, kLowpass, 0.0f}, Mark::constant, Mark::varying, false},
        {{kTypeGenFilter, kNotch, 0.0f, 0.9f}, Mark::constant, Mark::varying, true},
        {{kTypeDLFilter, kLowpass, 0.0f, 0.3f}, Mark::varying, Mark::constant, true},
        {{kTypeDLFilter, kLowpass, 0.0f, 0.3f}, Mark::constant, Mark::varying, true},
    };
    const std::vector<float> x = sine(3000.0, 128);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(name(c.tuning) + (c.slews ? " slews" : " jumps"));
        // The pitch jumps from 0 to 0.5 at frame 0.
        auto run = [&](const std::vector<float>& pitch, Mark pitchMark, Mark resonanceMark)
        {
            auto h = makeFilter(c.tuning);
            h->feed(0, x).feed(1, pitch, pitchMark).feed(2, {c.tuning.resonance}, resonanceMark);
            return h->render0(128);
        };
        const std::vector<float> jump = run({0.5f}, c.pitchMark, c.resonanceMark);
        // A ramp that never moves more than the slew step is followed exactly;
        // it reaches 0.5 at its 59th frame.
        const std::vector<float> ramp =
            run(slewRamp(0.0f, 0.5f, 128), Mark::varying, c.resonanceMark);
        const std::vector<float> atOnce = run({0.5f}, Mark::constant, Mark::constant);
        if (c.slews)
        {
            EXPECT_LT(maxDifference(jump, ramp), 1e-4f);
            EXPECT_GT(maxDifference(std::vector<float>(jump.begin(), jump.begin() + 40),
                                    std::vector<float>(atOnce.begin(), atOnce.begin() + 40)),
                      0.02f);
        }
        else
        {
            EXPECT_EQ(jump, atOnce);
        }
    }
}

// The notch holds only its last two inputs, so each output frame shows the
// coefficients in force at that frame: a reference at a constant pitch
// gives the same frame exactly when the pitch in force is the same.
float notchFrameAt(float pitch, const std::vector<float>& x, int frame, float rate = kRate)
{
    auto h = makeFilter({kTypeGenFilter, kNotch, pitch, 1.0f}, rate);
    h->feed(0, x);
    return h->render0(frame + 1).back();
}

TEST(FilterControlTest, AConstantPitchAppliesFromTheFirstFrameOfItsSubBlock)
{
    const std::vector<float> x = sine(1700.0, 128);
    std::vector<float> pitch(128, 0.0f);
    std::fill(pitch.begin() + 64, pitch.end(), 0.5f);
    auto h = makeFilter({kTypeGenFilter, kNotch, 0.0f, 1.0f});
    h->feed(0, x).feed(1, pitch, Mark::constant);
    const std::vector<float> y = h->render0(128, 64);
    for (const int frame : {0, 63})
        EXPECT_EQ(y[static_cast<std::size_t>(frame)], notchFrameAt(0.0f, x, frame)) << frame;
    for (const int frame : {64, 65, 127})
        EXPECT_EQ(y[static_cast<std::size_t>(frame)], notchFrameAt(0.5f, x, frame)) << frame;
}

TEST(FilterControlTest, AnUnmarkedPitchIsSampledOncePerControlPeriod)
{
    struct Case
    {
        float rate;
        int block;
        int period; ///< rate / 2500
    };
    const Case cases[] = {{48000.0f, 256, 19}, {48000.0f, 100, 19}, {2000.0f, 256, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rate) + " in blocks of " + std::to_string(c.block));
        const std::vector<float> x = sine(300.0, 256, c.rate);
        std::vector<float> pitch(256);
        for (std::size_t i = 0; i < pitch.size(); ++i)
            pitch[i] = -0.3f + 0.002f * static_cast<float>(i);
        auto h = makeFilter({kTypeGenFilter, kNotch, 0.0f, 1.0f}, c.rate);
        h->feed(0, x).feed(1, pitch, Mark::unmarked);
        const std::vector<float> y = h->render0(256, c.block);
        // Each sub-block updates at its first frame and then every period
        // + 1 frames; the cursor jumps one period per update, so the k-th
        // update reads frame k * period (frame by frame below 2500 Hz).
        for (const int frame : {0, 1, 18, 19, 20, 21, 45, 101, 123, 255})
        {
            const int start = frame / c.block * c.block;
            const int update = (frame - start) / (c.period + 1);
            const int sampled = start + update * std::max(c.period, 1);
            EXPECT_EQ(y[static_cast<std::size_t>(frame)],
                      notchFrameAt(pitch[static_cast<std::size_t>(sampled)], x, frame, c.rate))
                << "frame " << frame << " sampled at " << sampled;
        }
    }
}

TEST(FilterControlTest, SilentInputSilencesTheOutputFromTheSecondOrThirdSubBlock)
{
    struct Case
    {
        int module;
        std::vector<bool> silent; ///< after each 256-frame sub-block of silence
    };
    const Case cases[] = {
        {kTypeGenFilter, {false, true, true, true}},
        {kTypeDLFilter, {false, false, true, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.module);
        auto h = makeFilter({c.module, kLowpass, 0.0f});
        for (int round = 0; round < 2; ++round)
        {
            h->feed(0, {}, Mark::silent);
            for (std::size_t b = 0; b < c.silent.size(); ++b)
            {
                const std::vector<float> y = h->render0(256);
                EXPECT_EQ(h->module().output(0).isSilent(), c.silent[b]) << round << " " << b;
                if (c.silent[b])
                {
                    EXPECT_EQ(y, std::vector<float>(256, 0.0f));
                }
            }
            // Sound starts the count again.
            h->feed(0, sine(500.0, 256));
            h->render0(256);
            EXPECT_FALSE(h->module().output(0).isSilent());
        }
    }
}

const Tuning kEachFilter[] = {
    {kTypeGenFilter, kLowpass, 0.0f},       {kTypeGenFilter, kHighpass, 0.3f},
    {kTypeGenFilter, kNotch, 0.2f, 0.8f},   {kTypeDLFilter, kLowpass, 0.3f, 0.5f},
    {kTypeDLFilter, kHighpass, 0.0f, 0.9f},
};

TEST(FilterControlTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    // The signal is read frame by frame whatever its state; the first-order
    // sections do not read the resonance at all.
    for (const Tuning& t : kEachFilter)
        for (const Mark mark : {Mark::varying, Mark::unmarked})
        {
            SCOPED_TRACE(name(t));
            auto constant = makeFilter(t);
            auto varying = makeFilter(t);
            constant->feed(0, {0.3f}, Mark::constant);
            varying->feed(0, {0.3f}, mark);
            EXPECT_EQ(constant->render0(600, 100), varying->render0(600, 100));
            if (t.module != kTypeGenFilter || t.type == kNotch)
                continue;
            constant->feed(0, sine(800.0, 600)).feedConstant(2, 0.7f);
            varying->feed(0, sine(800.0, 600)).feed(2, {0.7f}, mark);
            EXPECT_EQ(constant->render0(600, 100), varying->render0(600, 100));
        }
}

TEST(FilterControlTest, ABadInputFrameDoesNotPoisonTheFilter)
{
    // The generic filter cleans up after its sub-block, the state-variable
    // filter at the start of the next host block.
    for (const Tuning& t : kEachFilter)
        for (const float bad : {kNaN, kInf, -kInf})
        {
            SCOPED_TRACE(name(t) + " after " + std::to_string(bad));
            const int cleanFrom = t.module == kTypeGenFilter ? 256 : 512;
            std::vector<float> x = sine(440.0, 4096);
            x[10] = bad;
            auto h = makeFilter(t);
            h->feed(0, x);
            const std::vector<float> y = h->render0(4096, 512);
            for (std::size_t i = static_cast<std::size_t>(cleanFrom); i < y.size(); ++i)
                ASSERT_TRUE(std::isfinite(y[i])) << i;

            // And it settles to what a fresh filter makes of the same input.
            auto fresh = makeFilter(t);
            fresh->feed(0, std::vector<float>(x.begin() + cleanFrom, x.end()));
            const std::vector<float> expected = fresh->render0(4096 - cleanFrom, 512);
            EXPECT_LT(maxDifference(std::vector<float>(y.end() - 1024, y.end()),
                                    std::vector<float>(expected.end() - 1024, expected.end())),
                      1e-4f);
        }
}

TEST(FilterControlTest, ControlsThatAreNotFiniteLeaveTheFilterSound)
{
    for (const Tuning& t : kEachFilter)
        for (const Mark mark : {Mark::varying, Mark::constant, Mark::unmarked})
        {
            SCOPED_TRACE(name(t) + " mark " + std::to_string(static_cast<int>(mark)));
            auto h = makeFilter(t);
            h->feed(0, sine(440.0, 9000));
            h->feed(1, {kNaN, kInf, 0.2f, -kInf, 1e30f, -1e30f, kNaN}, mark);
            h->feed(2, {kInf, kNaN, -kInf, 0.5f, 1e30f, kNaN}, mark);
            for (const float y : h->render0(3000, 128))
                ASSERT_TRUE(std::isfinite(y));

            // Clean controls bring back the filter as it should be.
            h->feedConstant(1, t.pitch).feedConstant(2, t.resonance);
            h->feed(0, sine(440.0, 9000));
            auto fresh = makeFilter(t);
            fresh->feed(0, sine(440.0, 9000));
            const std::vector<float> y = h->render0(9000, 128);
            const std::vector<float> expected = fresh->render0(9000, 128);
            EXPECT_LT(maxDifference(std::vector<float>(y.end() - 1024, y.end()),
                                    std::vector<float>(expected.end() - 1024, expected.end())),
                      1e-4f);
        }
}

TEST(FilterControlTest, ANewSampleRateRetunesTheFilter)
{
    for (const Tuning& t : kEachFilter)
    {
        SCOPED_TRACE(name(t));
        auto h = makeFilter(t, 48000.0f);
        h->feed(0, sine(440.0, 2000));
        h->render0(2000);
        h->stream().setSampleRate(96000.0f);
        const double f = tunedHz(t.pitch);
        for (const double hz : {f / 3.0, f, 3.0 * f})
            EXPECT_NEAR(dB(gainAt(*h, hz, 96000.0)), dB(gainAt(t, hz, 96000.0f)), 0.01) << hz;
    }
}

TEST(FilterControlTest, AResetFilterRendersLikeAFreshOne)
{
    for (const Tuning& t : kEachFilter)
    {
        SCOPED_TRACE(name(t));
        auto h = makeFilter(t);
        h->feed(0, sine(1300.0, 1000));
        h->render0(1000);
        h->stream().requestReset();
        h->feed(0, sine(700.0, 1000));
        auto fresh = makeFilter(t);
        fresh->feed(0, sine(700.0, 1000));
        EXPECT_EQ(h->render0(1000, 100), fresh->render0(1000, 100));
    }
}

/// Closes a cycle through the module under test without changing what it
/// hears: input 0 takes the module's output and is never read; the output
/// repeats input 1.
class LoopThrough final : public Module
{
public:
    static constexpr int kType = 60100;
    static constexpr std::int32_t kId = 50;

    LoopThrough() : Module(2, 1) {}

    bool configure() override
    {
        output(0).markVarying();
        return true;
    }
    void render(int frames) override
    {
        InputPort& in = input(1);
        const bool constant = in.isConstant();
        const float* from = in.take(frames);
        float* to = output(0).take(frames);
        for (int i = 0; i < frames; ++i)
            to[i] = from[constant ? 0 : i];
    }
};

TEST(FilterControlTest, InsideACycleTheFilterRendersFrameByFrameAsInABlock)
{
    enum class Reference
    {
        same,            ///< the same pitch
        stepPerSubBlock, ///< constant: one slew step at each sub-block's first frame
        stepPerPeriod,   ///< sampled, state-variable filter: one slew step an update
        zeros,
    };
    struct Case
    {
        Tuning tuning;
        Mark pitchMark;
        int looped; ///< the input that runs through the cycle
        Reference reference;
    };
    const Case cases[] = {
        {{kTypeGenFilter, kLowpass, 0.0f}, Mark::varying, 0, Reference::same},
        {{kTypeGenFilter, kLowpass, 0.0f}, Mark::unmarked, 0, Reference::same},
        {{kTypeGenFilter, kLowpass, 0.0f}, Mark::constant, 0, Reference::stepPerSubBlock},
        {{kTypeGenFilter, kHighpass, 0.0f}, Mark::varying, 2, Reference::same},
        {{kTypeGenFilter, kNotch, 0.0f, 0.9f}, Mark::varying, 0, Reference::same},
        {{kTypeDLFilter, kLowpass, 0.0f, 0.6f}, Mark::varying, 0, Reference::same},
        {{kTypeDLFilter, kLowpass, 0.0f, 0.6f}, Mark::unmarked, 0, Reference::stepPerPeriod},
        {{kTypeDLFilter, kBandpass, 0.0f, 0.6f}, Mark::constant, 0, Reference::stepPerSubBlock},
        // A constant signal inside a cycle gives zeros.
        {{kTypeDLFilter, kLowpass, 0.0f, 0.6f}, Mark::varying, 2, Reference::zeros},
    };
    constexpr int kFrames = 640;
    constexpr int kBlock = 64;
    constexpr int kPeriod = 19;
    const std::vector<float> x = sine(900.0, kFrames);
    const float target = 0.5f;

    for (const Case& c : cases)
    {
        SCOPED_TRACE(name(c.tuning) + " mark " + std::to_string(static_cast<int>(c.pitchMark)) +
                     " looped input " + std::to_string(c.looped));
        const bool constantSignal = c.reference == Reference::zeros;
        std::vector<std::vector<float>> inputs = {x, {target}, {c.tuning.resonance}};
        if (constantSignal)
            inputs[0] = {0.5f};

        ModuleHarness h(c.tuning.module);
        h.stream().registerModuleType(LoopThrough::kType, factoryOf<LoopThrough>());
        h.stream().addModule(LoopThrough::kType, kPostChain, LoopThrough::kId);
        const std::int32_t source = c.looped + 1; // the harness's source for that input
        h.stream().connect(kPostChain, ModuleHarness::kModuleId, 0, kPostChain, LoopThrough::kId,
                           0);
        h.stream().connect(kPostChain, source, 0, kPostChain, LoopThrough::kId, 1);
        h.stream().connect(kPostChain, LoopThrough::kId, 0, kPostChain, ModuleHarness::kModuleId,
                           c.looped);
        h.send(Event().initFilterType(c.tuning.type));
        h.feed(0, inputs[0], constantSignal ? Mark::constant : Mark::varying);
        h.feed(1, inputs[1], c.pitchMark);
        h.feed(2, inputs[2], c.looped == 2 ? Mark::varying : Mark::constant);
        const std::vector<float> y = h.render0(kFrames, kBlock);
        ASSERT_TRUE(h.module().isInFeedback());

        if (c.reference == Reference::zeros)
        {
            EXPECT_EQ(y, std::vector<float>(kFrames, 0.0f));
            continue;
        }

        // The looped input arrives one frame late when the cycle's module
        // renders after the filter (0 at the very first frame).
        const Module* loop = h.stream().getModule(kPostChain, LoopThrough::kId);
        std::vector<float> looped = inputs[static_cast<std::size_t>(c.looped)];
        if (loop->orderIndex() > h.module().orderIndex())
        {
            looped.resize(kFrames, looped.back());
            looped.insert(looped.begin(), 0.0f);
        }
        inputs[static_cast<std::size_t>(c.looped)] = looped;

        Mark pitchMark = c.pitchMark;
        if (c.reference != Reference::same)
        {
            // The pitch the one-frame routine reaches, as a ramp that a
            // varying pitch follows exactly.
            std::vector<float> stairs(kFrames);
            int steps = 0;
            for (int i = 0; i < kFrames; ++i)
            {
                const int inBlock = i % kBlock;
                if (c.reference == Reference::stepPerSubBlock ? inBlock == 0
                                                              : inBlock % (kPeriod + 1) == 0)
                    ++steps;
                stairs[static_cast<std::size_t>(i)] =
                    std::min(0.0085f * static_cast<float>(steps), target);
            }
            inputs[1] = stairs;
            pitchMark = Mark::varying;
        }
        auto reference = makeFilter(c.tuning);
        for (int i = 0; i < 3; ++i)
            reference->feed(i, inputs[static_cast<std::size_t>(i)],
                            i == c.looped || i == 0 ? Mark::varying
                            : i == 1                ? pitchMark
                                                    : Mark::constant);
        const std::vector<float> expected = reference->render0(kFrames, kBlock);
        if (c.reference == Reference::same)
            EXPECT_EQ(y, expected);
        else
            EXPECT_LT(maxDifference(y, expected), 1e-4f);
    }
}

} // namespace
} // namespace norl::test
