// The delay tap against a delay line of its own: on the same signal, with the same offset and
// modulation, it must give what the line gives.
#include "core/process/delay_slave.h"
#include "norl/module/norl_module_types.h"
#include "norl/voice/norl_audiostream.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace velmora
{
namespace
{

using norl::kPostChain;
using norl::kPreChain;

/// Pre chain: the signal (host input 0), a varying modulation in ms (host input 1) and a
/// constant one. Voice 0 holds the master line, voice 1 a second line with the tap's settings
/// as the reference, voice 2 the tap; each voice is read by a host output.
class TapPatch
{
public:
    static constexpr int kSignal = 1;
    static constexpr int kVaryingMs = 2;
    static constexpr int kConstantMs = 3;
    static constexpr int kDelay = 17;
    static constexpr int kMaster = 0;
    static constexpr int kReference = 1;
    static constexpr int kTap = 2;
    static constexpr std::int32_t kLineMs = 100;

    explicit TapPatch(int modulation, float rate = 48000.0f)
    {
        stream.registerModuleType(DelaySlave::kTypeId, norl::factoryOf<DelaySlave>());
        stream.setVoiceManager(std::make_shared<norl::VoiceManager_Unmanaged>(4));
        stream.keepOutputPrivate(kDelay, 0);
        stream.addModule(norl::kTypeBuffer, kPreChain, kSignal);
        stream.addModule(norl::kTypeBuffer, kPreChain, kVaryingMs);
        stream.addModule(norl::kTypeStatic, kPreChain, kConstantMs);
        stream.addModule(norl::kTypeDelay, kMaster, kDelay);
        stream.addModule(norl::kTypeDelay, kReference, kDelay);
        stream.addModule(DelaySlave::kTypeId, kTap, kDelay);
        for (const int voice : {kMaster, kReference, kTap})
        {
            stream.connect(kPreChain, kSignal, 0, voice, kDelay, 0);
            stream.connect(kPreChain, modulation, 0, voice, kDelay, 1);
            stream.addModule(norl::kTypeMixer, kPostChain, 20 + voice);
            stream.connect(voice, kDelay, 0, kPostChain, 20 + voice, 0);
        }
        const std::int32_t line[2] = {0, kLineMs};
        stream.sendData(kMaster, kDelay, line);
        stream.sendData(kReference, kDelay, line);
        tap().masterChain = kMaster;
        tap().masterModule = kDelay;

        stream.setInputChannelCount(2);
        stream.mapInput(0, kSignal, 0);
        stream.mapInput(1, kVaryingMs, 0);
        stream.setOutputChannelCount(3);
        for (int channel = 0; channel < 2; ++channel)
            stream.setInputChannelEnabled(channel, true);
        for (int channel = 0; channel < 3; ++channel)
        {
            stream.mapOutput(channel, 20 + channel, 0);
            stream.setOutputChannelEnabled(channel, true);
        }
        stream.setSampleRate(rate);
        stream.start();
        for (const int voice : {kMaster, kReference, kTap})
            send(norl::Event().initChainActive(true).targetVoice(voice, 0));
        send(norl::Event().initValue(1.5f).targetPreChain(kConstantMs));
    }

    DelaySlave& tap() { return dynamic_cast<DelaySlave&>(*stream.getModule(kTap, kDelay)); }

    void send(const norl::Event& event) { events.push_back(event); }

    /// Renders the signal and modulation in host blocks of changing sizes (from 1 to 700
    /// frames); returns the three voices' outputs.
    std::array<std::vector<float>, 3> render(const std::vector<float>& signal,
                                             const std::vector<float>& ms)
    {
        std::array<std::vector<float>, 3> out;
        for (auto& o : out)
            o.resize(signal.size());
        static constexpr int kBlocks[] = {256, 1, 37, 700, 5, 256, 300, 2, 511};
        std::size_t at = 0;
        for (int b = 0; at < signal.size(); ++b)
        {
            const int n = std::min<int>(kBlocks[b % 9], static_cast<int>(signal.size() - at));
            const float* inputs[] = {signal.data() + at, ms.data() + at};
            float* outputs[] = {out[0].data() + at, out[1].data() + at, out[2].data() + at};
            stream.process(inputs, outputs, n, events, false);
            events.clear();
            at += static_cast<std::size_t>(n);
        }
        return out;
    }

    norl::AudioStream stream;
    std::vector<norl::Event> events;
};

std::vector<float> noise(std::size_t frames, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> out(frames);
    for (float& x : out)
        x = value(random);
    return out;
}

/// A slow swing of +-2 ms.
std::vector<float> swing(std::size_t frames)
{
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = 2.0f * std::sin(static_cast<float>(i) * 0.0007f);
    return out;
}

TEST(DelaySlaveTest, ReadsWhatADelayLineWithItsSettingsReturns)
{
    constexpr std::size_t kFrames = 9000;
    const std::vector<float> signal = noise(kFrames, 11);
    const std::vector<float> ms = swing(kFrames);
    // The last offset is longer than the 100 ms line and reads round it.
    for (const int modulation : {TapPatch::kVaryingMs, TapPatch::kConstantMs})
        for (const float offsetMs : {3.0f, 23.7f, 64.5f, 137.25f})
        {
            SCOPED_TRACE(testing::Message()
                         << "modulation " << modulation << ", " << offsetMs << " ms");
            TapPatch patch(modulation);
            patch.send(norl::Event().initValue(20.0f).targetVoice(TapPatch::kMaster, 17));
            for (const int voice : {TapPatch::kReference, TapPatch::kTap})
                patch.send(norl::Event().initValue(offsetMs).targetVoice(voice, 17));
            // Only event 12 moves the offset.
            patch.send(norl::Event().initRiseTime(99.0f).targetVoice(TapPatch::kTap, 17));

            for (const float rate : {48000.0f, 44100.0f})
            {
                // A new rate rebuilds the lines, which the tap follows.
                patch.stream.setSampleRate(rate);
                const auto out = patch.render(signal, ms);
                float loudest = 0.0f;
                for (std::size_t i = 0; i < kFrames; ++i)
                {
                    ASSERT_EQ(out[TapPatch::kTap][i], out[TapPatch::kReference][i])
                        << "frame " << i << " at " << rate << " Hz";
                    loudest = std::max(loudest, std::fabs(out[TapPatch::kTap][i]));
                }
                EXPECT_GT(loudest, 0.5f);
            }
        }
}

TEST(DelaySlaveTest, IsSilentWithoutADelayLineToRead)
{
    struct Case
    {
        const char* what;
        int chain;
        int module;
    };
    for (const Case& c :
         {Case{"no such module", TapPatch::kMaster, 99}, Case{"no such chain", 7, TapPatch::kDelay},
          Case{"not a delay line", kPreChain, TapPatch::kSignal},
          Case{"a line without a ring", TapPatch::kMaster, TapPatch::kDelay}})
    {
        SCOPED_TRACE(c.what);
        TapPatch patch(TapPatch::kVaryingMs);
        patch.tap().masterChain = c.chain;
        patch.tap().masterModule = c.module;
        if (c.module == TapPatch::kDelay && c.chain == TapPatch::kMaster)
        {
            // One ms at 900 Hz is less than a frame: the line drops its ring.
            const std::int32_t tiny[2] = {0, 1};
            patch.stream.sendData(TapPatch::kMaster, TapPatch::kDelay, tiny);
            patch.stream.setSampleRate(900.0f); // 0.9 frames: no ring
        }
        const auto out = patch.render(noise(2000, 12), swing(2000));
        for (std::size_t i = 0; i < out[TapPatch::kTap].size(); ++i)
            ASSERT_EQ(out[TapPatch::kTap][i], 0.0f) << "frame " << i;
    }
}

} // namespace
} // namespace velmora
