// The product's patch rendered headless: echoes, layouts, the mix, voice switching, block
// sizes and reset, with the parameters going through the process object's events.
#include "process_rig.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

namespace velmora::test
{
namespace
{

using patch::baseDelayMs;
using patch::kVoiceCount;

Signal noise(std::size_t frames, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-0.5f, 0.5f);
    Signal out(frames);
    for (float& x : out)
        x = value(random);
    return out;
}

float maxDifference(const Signal& a, const Signal& b, std::size_t from = 0)
{
    float largest = 0.0f;
    for (std::size_t i = from; i < a.size(); ++i)
        largest = std::max(largest, std::fabs(a[i] - b[i]));
    return largest;
}

float rms(const Signal& s, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

Signal minus(const Signal& a, const Signal& b)
{
    Signal out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        out[i] = a[i] - b[i];
    return out;
}

constexpr std::size_t kImpulseAt = 1000;

/// Checks the echoes of an impulse at kImpulseAt: every voice for which `heard` is true
/// echoes at its base delay, and nothing else in the signal moves by more than the filters'
/// slow tails do. An echo is a step of a tenth or more between neighbouring frames; the tails
/// step by less than 1e-4.
void expectEchoes(const Signal& out, float rate, const std::function<bool(int)>& heard)
{
    std::vector<bool> echo(out.size(), false);
    for (int v = 0; v < kVoiceCount; ++v)
    {
        if (!heard(v))
            continue;
        const auto at =
            kImpulseAt + static_cast<std::size_t>(std::lround(framesOf(baseDelayMs(v), rate)));
        // The cubic spreads the impulse over four frames, the lowpass near half the rate over
        // a few more.
        float step = 0.0f;
        for (std::size_t i = at - 4; i < at + 10; ++i)
        {
            echo[i] = true;
            step = std::max(step, std::fabs(out[i] - out[i - 1]));
        }
        EXPECT_GT(step, 0.1f) << "voice " << v << " is not heard";
    }
    float stray = 0.0f;
    std::size_t strayAt = 0;
    for (std::size_t i = 1; i < out.size(); ++i)
        if (!echo[i] && std::fabs(out[i] - out[i - 1]) > stray)
        {
            stray = std::fabs(out[i] - out[i - 1]);
            strayAt = i;
        }
    EXPECT_LT(stray, 1e-3f) << "an echo at frame " << strayAt << " belongs to no voice heard";
}

Stereo impulse(std::size_t frames, bool left)
{
    Stereo in{Signal(frames), Signal(frames)};
    (left ? in.left : in.right)[kImpulseAt] = 1.0f;
    return in;
}

TEST(PluginProcessTest, EachInputEchoesOnlyAtTheDelaysOfTheVoicesOfItsSide)
{
    ProcessRig rig;
    rig.setEchoes();
    // The rates change on the same patch; at 8 kHz a sub-block is 32 ms, and the longest tap
    // still reads a frame that the delay line has not yet overwritten.
    for (const float rate : {48000.0f, 8000.0f, 96000.0f, 44100.0f})
    {
        rig.prepare(rate, 2, 2);
        for (const bool left : {true, false})
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz, " << (left ? "left" : "right"));
            const Stereo out = rig.render(impulse(kImpulseAt + framesFor(110.0f, rate), left));
            auto ownSide = [left](int v) { return (v % 2 == 0) == left; };
            expectEchoes(out.left, rate, ownSide);
            expectEchoes(out.right, rate, ownSide);
            rig.renderSilence(framesFor(150.0f, rate)); // lets the echoes pass
        }
    }
}

TEST(PluginProcessTest, EachHostLayoutWiresTheInputsOutputsAndMeters)
{
    struct Layout
    {
        int inputs;
        int outputs;
    };
    constexpr std::size_t kFrames = 4800;
    const Signal a = noise(kFrames, 1);
    const Signal b = noise(kFrames, 2);
    constexpr float kVolume = 0.5f;

    for (const Layout layout : {Layout{1, 1}, Layout{1, 2}, Layout{2, 2}})
    {
        SCOPED_TRACE(testing::Message() << layout.inputs << " in, " << layout.outputs << " out");
        const bool stereoIn = layout.inputs == 2;
        ProcessRig rig(48000.0f, layout.inputs, layout.outputs);

        // Dry only: with the left input alone the right meter reads the right output, which
        // is silent, or with one input the left one.
        rig.set(PluginProcess::kMix, 0.0f);
        rig.set(PluginProcess::kVolume, kVolume);
        rig.render({a, Signal(kFrames)});
        const float left = rig.meterLevel(patch::post::kMeterLeft);
        EXPECT_GT(left, 0.1f);
        EXPECT_EQ(rig.meterLevel(patch::post::kMeterRight), stereoIn ? 0.0f : left);

        // Mix 0 is the dry input times the volume, exactly.
        const Stereo dry = rig.render({a, b});
        for (std::size_t i = 0; i < kFrames; ++i)
        {
            ASSERT_EQ(dry.left[i], a[i] * kVolume) << "frame " << i;
            if (layout.outputs == 2)
            {
                ASSERT_EQ(dry.right[i], (stereoIn ? b[i] : a[i]) * kVolume) << "frame " << i;
            }
        }

        // One input feeds both delay lines.
        rig.setEchoes();
        rig.process.reset();
        const Stereo out = rig.render(impulse(kImpulseAt + framesFor(110.0f, 48000.0f), true));
        auto heard = [stereoIn](int v) { return !stereoIn || v % 2 == 0; };
        expectEchoes(out.left, 48000.0f, heard);
        if (layout.outputs == 2)
        {
            expectEchoes(out.right, 48000.0f, heard);
        }
    }
}

TEST(PluginProcessTest, TheBlockSizeDoesNotChangeTheSound)
{
    constexpr std::size_t kFrames = 12000;
    const Stereo in{noise(kFrames, 3), noise(kFrames, 4)};
    // The voices' phases add up in floats, frame by frame or by multiplication between
    // wraps, so the block size moves them by a rounding; through the modulated delays that
    // is a few 1e-4 on noise.
    const Stereo reference = ProcessRig().render(in, 256);
    for (const int block : {1, 5, 64, 255, 257, 1000, 4096, 8192})
    {
        const Stereo out = ProcessRig().render(in, block);
        EXPECT_LT(maxDifference(out.left, reference.left), 1e-3f) << "blocks of " << block;
        EXPECT_LT(maxDifference(out.right, reference.right), 1e-3f) << "blocks of " << block;
    }
}

TEST(PluginProcessTest, VoicesSwitchInGroupsOfFour)
{
    ProcessRig rig;
    for (const int step : {4, 0, 2, 1, 3, 4, 0})
    {
        rig.set(PluginProcess::kVoices, static_cast<float>(step));
        rig.renderSilence(framesFor(50.0f, 48000.0f)); // past every fade-out
        for (int v = 0; v < kVoiceCount; ++v)
            EXPECT_EQ(rig.isVoiceOn(v), v < 4 * (step + 1)) << "step " << step << ", voice " << v;
    }
}

TEST(PluginProcessTest, SwitchedOffVoicesFadeOutOver35MsAndThenStopRendering)
{
    constexpr float kRate = 48000.0f;
    const std::size_t before = framesFor(100.0f, kRate);
    const std::size_t after = framesFor(60.0f, kRate);
    const Stereo in{noise(before + after, 5), noise(before + after, 6)};
    auto part = [&](std::size_t from, std::size_t to)
    {
        return Stereo{Signal(in.left.begin() + static_cast<std::ptrdiff_t>(from),
                             in.left.begin() + static_cast<std::ptrdiff_t>(to)),
                      Signal(in.right.begin() + static_cast<std::ptrdiff_t>(from),
                             in.right.begin() + static_cast<std::ptrdiff_t>(to))};
    };

    // Eight voices, then four; against four all along.
    ProcessRig eight;
    ProcessRig four;
    eight.set(PluginProcess::kVoices, 1.0f);
    const Signal voices =
        minus(eight.render(part(0, before)).left, four.render(part(0, before)).left);
    const float full = rms(voices, before / 2, before);
    ASSERT_GT(full, 0.01f);

    eight.set(PluginProcess::kVoices, 0.0f);
    const std::size_t fade = framesFor(35.0f, kRate);
    const std::size_t step = framesFor(5.0f, kRate);
    Signal fading;
    for (std::size_t at = 0; at < after; at += step)
    {
        const Signal a = eight.render(part(before + at, before + at + step)).left;
        const Signal b = four.render(part(before + at, before + at + step)).left;
        const Signal d = minus(a, b);
        fading.insert(fading.end(), d.begin(), d.end());
        if (at + step <= fade)
        {
            for (int v = 4; v < 8; ++v)
                EXPECT_TRUE(eight.isVoiceOn(v)) << "voice " << v << " gone early, at " << at;
        }
    }
    // A linear fade: each 5 ms stretch at the gain of its middle.
    for (std::size_t at = 0; at + step <= fade; at += step)
    {
        const float gain = 1.0f - (static_cast<float>(at) + 0.5f * static_cast<float>(step)) /
                                      static_cast<float>(fade);
        EXPECT_NEAR(rms(fading, at, at + step) / full, gain, 0.15f) << "at frame " << at;
    }
    // Released within a sub-block of the end, after which the four voices sound alone.
    EXPECT_EQ(maxDifference(fading, Signal(fading.size()), fade + 256), 0.0f);
    for (int v = 4; v < 8; ++v)
        EXPECT_FALSE(eight.isVoiceOn(v)) << "voice " << v;
}

TEST(PluginProcessTest, VoicesSwitchedBackOnStayOnWhereverTheQueueIsDrained)
{
    // Voices 4..7 fade out; just before the fade ends they are switched back on. Whichever
    // prefix of that change the audio thread takes in the block in which the fade ends, they
    // must come back.
    constexpr float kRate = 48000.0f;
    ProcessRig probe;
    probe.queue.drainInto(probe.events);
    probe.events.clear();
    probe.set(PluginProcess::kVoices, 1.0f);
    probe.queue.drainInto(probe.events);
    const std::size_t switchOn = probe.events.size();

    for (std::size_t split = 0; split <= switchOn; ++split)
    {
        SCOPED_TRACE(testing::Message() << "drained after " << split << " events");
        ProcessRig rig;
        rig.set(PluginProcess::kVoices, 1.0f);
        rig.renderSilence(framesFor(10.0f, kRate));
        rig.set(PluginProcess::kVoices, 0.0f);
        rig.renderSilence(framesFor(30.0f, kRate));

        rig.set(PluginProcess::kVoices, 1.0f);
        rig.queue.drainInto(rig.events);
        ASSERT_EQ(rig.events.size(), switchOn);
        std::vector<norl::Event> later(rig.events.begin() + static_cast<std::ptrdiff_t>(split),
                                       rig.events.end());
        rig.events.resize(split);
        // This block ends the fade.
        rig.engine().process(nullptr, nullptr, static_cast<int>(framesFor(10.0f, kRate)),
                             rig.events, false);
        rig.engine().process(nullptr, nullptr, 256, later, false);
        rig.events.clear();
        rig.renderSilence(framesFor(50.0f, kRate));
        for (int v = 0; v < 8; ++v)
            EXPECT_TRUE(rig.isVoiceOn(v)) << "voice " << v;
    }
}

TEST(PluginProcessTest, ResetSilencesTheDelayLinesAtTheNextBlock)
{
    // What stays after a reset is the filters' guard against denormal numbers, a few 1e-5;
    // without one, the echoes of the noise go on for 100 ms.
    constexpr std::size_t kFrames = 4800;
    for (const bool reset : {false, true})
    {
        ProcessRig rig;
        rig.set(PluginProcess::kVoices, 4.0f);
        rig.render({noise(kFrames, 7), noise(kFrames, 8)});
        if (reset)
            rig.process.reset();
        const Stereo tail = rig.renderSilence(kFrames);
        for (const Signal* side : {&tail.left, &tail.right})
        {
            const float loudest = maxDifference(*side, Signal(kFrames));
            if (reset)
            {
                EXPECT_LT(loudest, 1e-4f);
            }
            else
            {
                EXPECT_GT(loudest, 0.05f);
            }
        }
    }
}

/// The events a parameter change pushes.
std::vector<norl::Event> eventsOf(int index, float value, int offset)
{
    EventQueue queue;
    PluginProcess process(ProcessServices{queue});
    process.parameterChanged(offset, index, value);
    std::vector<norl::Event> events;
    queue.drainInto(events);
    return events;
}

TEST(PluginProcessTest, EachParameterReachesItsModulesAtTheChangesOffset)
{
    using namespace patch;
    struct Target
    {
        int chain; ///< a voice from 0 on
        int module;
        float value;
    };
    constexpr float x = 0.75f;
    std::vector<std::pair<int, std::vector<Target>>> cases{
        {PluginProcess::kHighpass, {{kPre, pre::kHighpassPitch, x}}},
        {PluginProcess::kLowpass, {{kPre, pre::kLowpassPitch, x}}},
        {PluginProcess::kMix, {{kPost, post::kMix, x}}},
        {PluginProcess::kVolume, {{kPre, pre::kVolume, x}}},
    };
    std::vector<Target> detune, stereo;
    for (int v = 0; v < kVoiceCount; ++v)
        detune.push_back(
            {v, voice::kDepth, kVoiceSettings[static_cast<std::size_t>(v)].depthFactor * x});
    for (int k = 0; k < post::kPairs; ++k)
        stereo.push_back({kPost, post::kWidth + k, kPairWidths[static_cast<std::size_t>(k)] * x});
    cases.emplace_back(PluginProcess::kDetune, detune);
    cases.emplace_back(PluginProcess::kStereo, stereo);

    for (const auto& [index, targets] : cases)
    {
        const std::vector<norl::Event> events = eventsOf(index, x, 37);
        ASSERT_EQ(events.size(), targets.size()) << "parameter " << index;
        for (std::size_t i = 0; i < events.size(); ++i)
        {
            const norl::Event& e = events[i];
            const Target& t = targets[i];
            EXPECT_EQ(e.type, norl::kValue);
            EXPECT_EQ(e.time, 37);
            EXPECT_EQ(e.moduleId, t.module);
            if (t.chain < 0)
            {
                EXPECT_EQ(e.chain, t.chain);
            }
            else
            {
                EXPECT_TRUE(e.chain == norl::kVoiceRange && e.rangeStart == t.chain &&
                            e.rangeEnd == t.chain + 1)
                    << "parameter " << index << ", event " << i;
            }
            EXPECT_FLOAT_EQ(e.floatValue, t.value);
        }
    }
}

TEST(PluginProcessTest, VoicesPushGatesBeforeTheChainAndSwitchOffTheRest)
{
    // Eight voices: 4 chain-active events, 4 x 3 for the gated voices switched on, 12 x 2 gate
    // offs, and the wet gain.
    const std::vector<norl::Event> events = eventsOf(PluginProcess::kVoices, 1.0f, 5);
    ASSERT_EQ(events.size(), 4u + 12u + 24u + 1u);
    std::vector<int> chainActiveAt(kVoiceCount, -1);
    std::vector<int> gatesOn(kVoiceCount, 0);
    std::vector<int> gatesOff(kVoiceCount, 0);
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        const norl::Event& e = events[i];
        EXPECT_EQ(e.time, 5);
        if (e.type == norl::kChainActive)
        {
            EXPECT_TRUE(e.getBool());
            chainActiveAt[static_cast<std::size_t>(e.rangeStart)] = static_cast<int>(i);
        }
        else if (e.type == norl::kGate)
        {
            auto& count = e.getBool() ? gatesOn : gatesOff;
            ++count[static_cast<std::size_t>(e.rangeStart)];
            if (e.getBool())
            {
                EXPECT_EQ(chainActiveAt[static_cast<std::size_t>(e.rangeStart)], -1)
                    << "gate after the chain of voice " << e.rangeStart;
            }
        }
    }
    for (int v = 0; v < kVoiceCount; ++v)
    {
        EXPECT_EQ(chainActiveAt[static_cast<std::size_t>(v)] >= 0, v < 8) << "voice " << v;
        EXPECT_EQ(gatesOn[static_cast<std::size_t>(v)], v >= 4 && v < 8 ? 2 : 0) << "voice " << v;
        EXPECT_EQ(gatesOff[static_cast<std::size_t>(v)], v >= 8 ? 2 : 0) << "voice " << v;
    }
    EXPECT_EQ(events.back().moduleId, patch::post::kWetGain);
    EXPECT_EQ(events.back().floatValue, 1.0f);
}

TEST(PluginProcessTest, ValuesThatAreNotNumbersAndUnknownIndicesPushNothing)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    for (int index = 0; index < PluginProcess::kParameterCount; ++index)
        for (const float value : {kNaN, kInf, -kInf})
            EXPECT_TRUE(eventsOf(index, value, 0).empty()) << "parameter " << index;
    for (const int index : {-1, static_cast<int>(PluginProcess::kParameterCount), 1000})
        EXPECT_TRUE(eventsOf(index, 0.5f, 0).empty()) << "index " << index;
}

} // namespace
} // namespace velmora::test
