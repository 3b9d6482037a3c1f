// The two delay lines, UGDelay and EchoModule, driven on a real stream.
#include "module_harness.h"
#include "norl/module/norl_module_delay.h"
#include "norl/module/norl_module_types.h"
#include "norl/module/norl_table_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

namespace norl::test
{
namespace
{

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<float> noise(std::size_t frames, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> out(frames);
    for (float& x : out)
        x = value(random);
    return out;
}

/// Sends the maximum delay as module data and sets a new rate, which builds
/// the ring. The harness must have started at another rate.
void giveRing(ModuleHarness& h, std::int32_t maximumMs, float rate)
{
    const std::int32_t data[2] = {0, maximumMs};
    h.stream().sendData(h.chain(), ModuleHarness::kModuleId, data);
    h.stream().setSampleRate(rate);
}

ModuleHarness::Options at(float rate)
{
    ModuleHarness::Options options;
    options.sampleRate = rate;
    return options;
}

/// Input 2, the feedback gain, which only EchoModule has.
void feedGain(ModuleHarness& h, std::vector<float> frames, Mark mark = Mark::varying)
{
    if (h.module().inputCount() > 2)
        h.feed(2, std::move(frames), mark);
}

UGDelay& delayOf(const ModuleHarness& h)
{
    return static_cast<UGDelay&>(h.module());
}

/// Renders in host blocks of changing sizes, so that sub-blocks of 256, of
/// odd lengths and of one frame all occur.
std::vector<float> renderMixed(ModuleHarness& h)
{
    std::vector<float> out;
    for (const auto& [frames, block] :
         std::vector<std::pair<int, int>>{{768, 256}, {300, 300}, {111, 37}, {5, 1}, {600, 0}})
    {
        const std::vector<float> part = h.render0(frames, block);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}
constexpr std::size_t kMixedFrames = 768 + 300 + 111 + 5 + 600;

/// The line as it is meant to run: frame by frame, the position rule written
/// out plainly, read with the table reader.
class Reference
{
public:
    explicit Reference(int length)
        : ring_(static_cast<std::size_t>(length)), length_(static_cast<float>(length))
    {
        reader_.setTable(length, ring_.data());
    }

    /// UGDelay: write, then read.
    float delay(float x, float delayFrames)
    {
        ring_[static_cast<std::size_t>(write_)] = x;
        const float y = reader_.read(position(delayFrames));
        advance();
        return y;
    }

    /// EchoModule: read, then write the read frame fed back with the input.
    float echo(float x, float delayFrames, float gain)
    {
        const float y = reader_.read(position(delayFrames));
        ring_[static_cast<std::size_t>(write_)] = y * gain + x;
        advance();
        return y;
    }

private:
    float position(float d) const
    {
        float p = write_ - d;
        if (p < 0.0f)
            p = p > -length_ ? p + length_ : p - std::trunc(p / length_) * length_ + length_;
        return p;
    }
    void advance()
    {
        write_ += 1.0f;
        if (write_ >= length_)
            write_ -= length_;
    }

    std::vector<float> ring_;
    float length_;
    float write_ = 0.0f;
    TableReader reader_;
};

// At 1000 Hz a millisecond is a frame, so the delays below fall exactly on
// the edges that matter for a ring of 400 frames read in sub-blocks of 256:
// within two frames of the write position, and reaching round into the
// frames that a sub-block overwrites.
constexpr int kRingMs = 400;
// Whole-frame delays read one frame exactly and hide their neighbours, so
// each edge is crossed by fractional delays too.
const std::vector<float> kEdgeDelays = {
    0.0f,   0.5f,   1.0f,   1.5f,   2.0f,   2.5f,   3.0f,    142.0f, 142.5f, 143.0f,
    143.5f, 144.0f, 144.5f, 145.0f, 255.5f, 256.5f, 257.0f,  257.5f, 258.0f, 258.5f,
    398.5f, 399.0f, 399.5f, 400.0f, 400.5f, 401.0f, 800.25f, -3.0f,  -0.5f};

/// A delay in ms that sweeps across all those edges, with a wobble.
std::vector<float> sweepingDelay(std::size_t frames)
{
    std::vector<float> ms(frames);
    for (std::size_t k = 0; k < frames; ++k)
    {
        const float t = static_cast<float>(k) / static_cast<float>(frames);
        ms[k] = -5.0f + 900.0f * t * t + 3.0f * std::sin(0.05f * static_cast<float>(k));
    }
    return ms;
}

TEST(UGDelayTest, RingIsSizedByTheMaximumDelayAtTheRate)
{
    ModuleHarness h(kTypeDelay, at(48000.0f));
    giveRing(h, 120, 44100.0f);
    EXPECT_EQ(delayOf(h).getBufferLength(), 5292.0f);
    const float* ring = delayOf(h).getBuffer();
    ASSERT_NE(ring, nullptr);

    h.feed(0, {0.5f, 0.25f}).feedConstant(1, 0.0f);
    h.render(2);
    // A rate that keeps the length keeps the ring and what it holds.
    h.stream().setSampleRate(44100.2f);
    EXPECT_EQ(delayOf(h).getBuffer(), ring);
    EXPECT_EQ(ring[0], 0.5f);
    EXPECT_EQ(ring[1], 0.25f);

    // A new maximum waits for the next rate.
    const std::int32_t shorter[2] = {0, 10};
    h.stream().sendData(h.chain(), ModuleHarness::kModuleId, shorter);
    EXPECT_EQ(delayOf(h).getBufferLength(), 5292.0f);
    h.stream().setSampleRate(48000.0f);
    EXPECT_EQ(delayOf(h).getBufferLength(), 480.0f);
}

TEST(DelayLinesTest, WithoutARingTheOutputIsSilent)
{
    struct Case
    {
        const char* what;
        std::int32_t kind, value;
    };
    const Case cases[] = {{"no data", -1, 0},
                          {"other kind", 1, 120},
                          {"zero maximum", 0, 0},
                          {"negative maximum", 0, -5},
                          {"ring too long", 0, INT_MAX}};
    for (const int type : {kTypeDelay, kTypeEcho})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + (type == kTypeDelay ? " delay" : " echo"));
            ModuleHarness h(type, at(1000.0f));
            if (c.kind >= 0)
            {
                const std::int32_t data[2] = {c.kind, c.value};
                h.stream().sendData(h.chain(), ModuleHarness::kModuleId, data);
            }
            h.stream().setSampleRate(48000.0f);
            h.feed(0, noise(300, 1)).feedConstant(1, 1.0f);
            feedGain(h, {0.5f}, Mark::constant);
            EXPECT_EQ(h.render0(300, 100), std::vector<float>(300, 0.0f));
            EXPECT_TRUE(h.module().output(0).isSilent());
            if (type == kTypeDelay)
            {
                EXPECT_EQ(delayOf(h).getBuffer(), nullptr);
                EXPECT_EQ(delayOf(h).getBufferLength(), 0.0f);
            }
        }
}

TEST(UGDelayTest, WholeFrameDelaysGiveTheInputThatManyFramesLater)
{
    struct Case
    {
        float inputMs, offsetMs;
        std::size_t frames;
    };
    // 10 ms at 48000 Hz are 480 frames; a delay of 0 passes the input through.
    const Case cases[] = {{10.0f, 0.0f, 480}, {4.0f, 6.0f, 480}, {0.0f, 0.0f, 0}};
    for (const Case& c : cases)
    {
        ModuleHarness h(kTypeDelay, at(8000.0f));
        giveRing(h, 120, 48000.0f);
        const std::vector<float> x = noise(2000, 2);
        h.feed(0, x).feedConstant(1, c.inputMs);
        h.send(Event().initValue(c.offsetMs));
        const std::vector<float> y = h.render0(2000, 300);
        for (std::size_t k = 0; k < y.size(); ++k)
            ASSERT_EQ(y[k], k < c.frames ? 0.0f : x[k - c.frames]) << "frame " << k;
        EXPECT_TRUE(h.module().output(0).isVarying());
    }
}

TEST(UGDelayTest, ReadsWhatTheLineReadsFrameByFrame)
{
    const std::vector<float> x = noise(kMixedFrames, 3);
    auto check = [&](std::vector<float> ms, Mark mark, float offsetMs)
    {
        ModuleHarness h(kTypeDelay, at(8000.0f));
        giveRing(h, kRingMs, 1000.0f);
        h.feed(0, x).feed(1, ms, mark).send(Event().initValue(offsetMs));
        const std::vector<float> y = renderMixed(h);
        Reference line(kRingMs);
        for (std::size_t k = 0; k < y.size(); ++k)
        {
            const float d = (ms[std::min(k, ms.size() - 1)] + offsetMs) * 1.0f;
            ASSERT_EQ(y[k], line.delay(x[k], d)) << "frame " << k;
        }
    };
    for (const float d : kEdgeDelays)
    {
        SCOPED_TRACE("delay " + std::to_string(d));
        check({d}, Mark::constant, 0.0f);
        check({d - 0.75f}, Mark::varying, 0.75f);
    }
    SCOPED_TRACE("sweeping delay");
    check(sweepingDelay(kMixedFrames), Mark::varying, 0.0f);
}

TEST(EchoModuleTest, ReadsWhatTheLineReadsFrameByFrame)
{
    const std::vector<float> x = noise(kMixedFrames, 4);
    auto check = [&](std::vector<float> ms, Mark mark, std::vector<float> gain)
    {
        ModuleHarness h(kTypeEcho, at(8000.0f));
        giveRing(h, kRingMs, 1000.0f);
        h.feed(0, x).feed(1, ms, mark).feed(2, gain, mark);
        const std::vector<float> y = renderMixed(h);
        Reference line(kRingMs);
        for (std::size_t k = 0; k < y.size(); ++k)
        {
            const float d = ms[std::min(k, ms.size() - 1)];
            ASSERT_EQ(y[k], line.echo(x[k], d, gain[std::min(k, gain.size() - 1)]))
                << "frame " << k;
        }
    };
    for (const float d : kEdgeDelays)
    {
        SCOPED_TRACE("delay " + std::to_string(d));
        check({d}, Mark::constant, {0.7f});
        check({d}, Mark::varying, {-0.5f});
    }
    SCOPED_TRACE("sweeping delay");
    std::vector<float> gain(kMixedFrames);
    for (std::size_t k = 0; k < gain.size(); ++k)
        gain[k] = 0.9f * std::cos(0.01f * static_cast<float>(k));
    check(sweepingDelay(kMixedFrames), Mark::varying, gain);
}

TEST(DelayLinesTest, SameFramesForAConstantAsForTheValueMarkedVarying)
{
    for (const int type : {kTypeDelay, kTypeEcho})
        for (const Mark mark : {Mark::varying, Mark::unmarked})
            for (const float ms : {3.37f, 150.0f})
            {
                ModuleHarness constant(type, at(8000.0f)), varying(type, at(8000.0f));
                giveRing(constant, 200, 44100.0f);
                giveRing(varying, 200, 44100.0f);
                const std::vector<float> x = noise(1000, 6);
                constant.feed(0, x).feedConstant(1, ms);
                varying.feed(0, x).feed(1, {ms}, mark);
                feedGain(constant, {0.6f}, Mark::constant);
                feedGain(varying, {0.6f}, mark);
                constant.send(Event().initValue(0.4f));
                varying.send(Event().initValue(0.4f));
                EXPECT_EQ(renderMixed(constant), renderMixed(varying));

                // And a constant signal as the same value in every frame.
                constant.feedConstant(0, 0.3f);
                varying.feed(0, {0.3f}, mark);
                EXPECT_EQ(constant.render0(700, 128), varying.render0(700, 128));
            }
}

TEST(UGDelayTest, SubBlockStartIsTheWritePositionBeforeTheFirstFrame)
{
    ModuleHarness h(kTypeDelay, at(8000.0f));
    giveRing(h, kRingMs, 1000.0f);
    const std::vector<float> x = noise(1000, 7);
    h.feed(0, x).feedConstant(1, 5.0f);

    h.render(300); // sub-blocks at 0 and 256
    EXPECT_EQ(delayOf(h).getSubBlockStartPosition(), 256.0f);
    h.render(200);
    EXPECT_EQ(delayOf(h).getSubBlockStartPosition(), 300.0f);
    h.render(1); // 500 frames written: round the ring of 400
    EXPECT_EQ(delayOf(h).getSubBlockStartPosition(), 100.0f);
    // The ring holds the input at its write positions.
    EXPECT_EQ(delayOf(h).getBuffer()[99], x[499]);
    EXPECT_EQ(delayOf(h).getBuffer()[100], x[500]);
    EXPECT_EQ(delayOf(h).getBuffer()[101], x[101]);

    // A reset starts again at 0 on a zeroed ring.
    h.stream().requestReset();
    h.feed(0, {}, Mark::silent);
    EXPECT_EQ(h.render0(10), std::vector<float>(10, 0.0f));
    EXPECT_EQ(delayOf(h).getSubBlockStartPosition(), 0.0f);
    for (int k = 0; k < kRingMs; ++k)
        ASSERT_EQ(delayOf(h).getBuffer()[k], 0.0f) << k;
}

TEST(EchoModuleTest, StaysSilentUntilSoundArrivesAndThenRingsOn)
{
    ModuleHarness h(kTypeEcho, at(8000.0f));
    giveRing(h, kRingMs, 1000.0f);
    h.feedConstant(1, 10.0f).feedConstant(2, 0.5f);

    h.feed(0, {}, Mark::silent);
    EXPECT_EQ(h.render0(100), std::vector<float>(100, 0.0f));
    EXPECT_TRUE(h.module().output(0).isSilent());

    // One impulse; its echoes come every 10 frames, halving, and go on after
    // the input has fallen silent again.
    h.feed(0, {1.0f, 0.0f});
    std::vector<float> y = h.render0(25);
    h.feed(0, {}, Mark::silent);
    const std::vector<float> tail = h.render0(30);
    EXPECT_TRUE(h.module().output(0).isVarying());
    EXPECT_FALSE(h.module().output(0).isSilent());
    y.insert(y.end(), tail.begin(), tail.end());
    for (std::size_t k = 0; k < y.size(); ++k)
    {
        const bool echo = k > 0 && k % 10 == 0;
        EXPECT_EQ(y[k], echo ? std::ldexp(1.0f, 1 - static_cast<int>(k / 10)) : 0.0f)
            << "frame " << k;
    }

    // A reset silences it until the next sound.
    h.stream().requestReset();
    EXPECT_EQ(h.render0(50), std::vector<float>(50, 0.0f));
    EXPECT_TRUE(h.module().output(0).isSilent());
}

TEST(DelayLinesTest, HostileDelaysReadInsideTheRing)
{
    const std::vector<float> hostile = {kNaN,        kInf,         -kInf,    1e30f,
                                        -1e30f,      3.0e38f,      -3.0e38f, 1e-40f,
                                        16777217.0f, -16777217.0f, 3.0e9f,   401.0f};
    for (const int type : {kTypeDelay, kTypeEcho})
        for (const float offset : {0.0f, kNaN, -kInf, 1e30f})
        {
            SCOPED_TRACE(std::to_string(type) + " offset " + std::to_string(offset));
            ModuleHarness h(type, at(8000.0f));
            giveRing(h, kRingMs, 1000.0f);
            const std::vector<float> x = noise(2000, 8);
            std::vector<float> ms(2000);
            for (std::size_t k = 0; k < ms.size(); ++k)
                ms[k] = hostile[(k / 3) % hostile.size()];
            h.feed(0, x).feed(1, ms).send(Event().initValue(offset));
            feedGain(h, {0.5f}, Mark::constant);
            // Every read is inside the ring (the sanitizers check that), so
            // the output stays within reach of the input.
            for (const float y : h.render0(2000, 173))
                ASSERT_TRUE(std::fabs(y) < 10.0f) << y;
        }

    // A delay that is not a number, or infinite, is no delay at all.
    for (const float ms : {kNaN, kInf, -kInf})
    {
        ModuleHarness h(kTypeDelay, at(8000.0f));
        giveRing(h, kRingMs, 1000.0f);
        const std::vector<float> x = noise(600, 9);
        h.feed(0, x).feedConstant(1, ms);
        EXPECT_EQ(h.render0(600), x);
    }
}

TEST(UGDelayTest, InAFeedbackCycleEachTurnTakesTheDelayAndOneFrame)
{
    // out = delay(1 + out): a staircase that climbs by one every 10 + 1
    // frames, the extra frame being the cycle's own.
    AudioStream stream;
    constexpr std::int32_t kOne = 1, kSum = 2, kLine = 3;
    stream.addModule(kTypeStatic, kPostChain, kOne);
    stream.addModule(kType2Add, kPostChain, kSum);
    stream.addModule(kTypeDelay, kPostChain, kLine);
    stream.connect(kPostChain, kOne, 0, kPostChain, kSum, 1);
    stream.connect(kPostChain, kLine, 0, kPostChain, kSum, 0);
    stream.connect(kPostChain, kSum, 0, kPostChain, kLine, 0);
    const std::int32_t data[2] = {0, 100};
    stream.sendData(kPostChain, kLine, data);
    stream.setSampleRate(1000.0f);
    stream.setOutputChannelCount(1);
    stream.mapOutput(0, kLine, 0);
    stream.setOutputChannelEnabled(0, true);
    stream.start();

    std::vector<float> out(600);
    float* outputs[] = {out.data()};
    const std::vector<Event> events = {Event().initValue(1.0f).targetPostChain(kOne),
                                       Event().initValue(10.0f).targetPostChain(kLine)};
    stream.process(nullptr, outputs, 300, events, false);
    outputs[0] = out.data() + 300;
    stream.process(nullptr, outputs, 300, {}, false);

    // Frame by frame the line adds the denormal guard: the first turn reads
    // the zeroed ring.
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_EQ(out[k], kDenormalGuard) << "frame " << k;
    for (std::size_t k = 11; k < out.size(); ++k)
        ASSERT_NEAR(out[k] - out[k - 11], 1.0f, 1e-5f) << "frame " << k;
    for (std::size_t k = 1; k < out.size(); ++k)
        ASSERT_GE(out[k], out[k - 1]) << "frame " << k;
}

} // namespace
} // namespace norl::test
