// A patch whose modules keep their configuration renders without configuring while nothing
// changes. Whatever changes a configuration must bring configure back, in the chain it reaches
// and in every chain that reads it, and a module left unrendered must leave what it would
// have written.
#include "norl/module/norl_module_types.h"
#include "norl/voice/norl_audiostream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace norl
{
namespace
{

constexpr int kBlocks[] = {32, 64, 256, 300};

/// Renders `frames` frames in blocks of `block`, with `events` at the start of the first;
/// returns host output 0.
std::vector<float> render(AudioStream& stream, int frames, int block,
                          std::vector<Event> events = {})
{
    std::vector<float> out(static_cast<std::size_t>(frames));
    for (int at = 0; at < frames; at += block)
    {
        float* outputs[] = {out.data() + at};
        stream.process(nullptr, outputs, std::min(block, frames - at), events, false);
        events.clear();
    }
    return out;
}

void mapToHost(AudioStream& stream, std::int32_t postModule)
{
    stream.setOutputChannelCount(1);
    stream.mapOutput(0, postModule, 0);
    stream.setOutputChannelEnabled(0, true);
    stream.setSampleRate(48000.0f);
    stream.start();
}

/// Pre chain: a constant S. Voices 0 and 1, linked: a constant K of their own (1 and 2, in
/// the buffer that their two instances share) and S times K. Post chain: the sum of both.
struct SharedConstants
{
    static constexpr std::int32_t kS = 1;
    static constexpr std::int32_t kK = 2;
    static constexpr std::int32_t kProduct = 3;
    static constexpr std::int32_t kSum = 4;

    AudioStream stream;

    SharedConstants()
    {
        stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(2));
        stream.linkChains(0, 1);
        stream.linkChains(1, 0);
        stream.keepOutputPrivate(kProduct, 0);
        stream.addModule(kTypeStatic, kPreChain, kS);
        stream.addModule(kTypeStatic, 0, kK);
        stream.addModule(kType2Multiply, 0, kProduct);
        stream.connect(kPreChain, kS, 0, 0, kProduct, 0);
        stream.connect(0, kK, 0, 0, kProduct, 1);
        stream.addModule(kTypeMixer, kPostChain, kSum);
        stream.connect(0, kProduct, 0, kPostChain, kSum, 0);
        stream.connect(1, kProduct, 0, kPostChain, kSum, 1);
        mapToHost(stream, kSum);
    }

    static std::vector<Event> start()
    {
        return {Event().initChainActive(true).targetAllVoices(0),
                Event().initValue(1.0f).targetVoice(0, kK),
                Event().initValue(2.0f).targetVoice(1, kK), setS(0.5f)};
    }
    static Event setS(float value) { return Event().initValue(value).targetPreChain(kS); }
};

TEST(SettledRenderingTest, FollowsEventsAndTheStatesTheyChangeDownstream)
{
    for (const int block : kBlocks)
    {
        SCOPED_TRACE(testing::Message() << "blocks of " << block);
        SharedConstants patch;
        // Each voice reads its own K, though the instances share a buffer and neither
        // renders once settled.
        EXPECT_FLOAT_EQ(render(patch.stream, 4096, block, SharedConstants::start()).back(), 1.5f);
        // S goes silent: the voices' products and the sum follow, then come back.
        const std::vector<float> silent =
            render(patch.stream, 2048, block, {SharedConstants::setS(0.0f)});
        EXPECT_EQ(silent.front(), 0.0f);
        EXPECT_EQ(silent.back(), 0.0f);
        const std::vector<float> back =
            render(patch.stream, 2048, block, {SharedConstants::setS(0.25f)});
        EXPECT_FLOAT_EQ(back.front(), 0.75f);
        EXPECT_FLOAT_EQ(back.back(), 0.75f);
    }
}

TEST(SettledRenderingTest, AReaderRenderedBeforeItsSourceFollowsItNextSubBlock)
{
    // The pre chain's product P reads T of the post chain, which renders after it: P sees T
    // as the last sub-block left it.
    constexpr std::int32_t kT = 1;
    constexpr std::int32_t kP = 2;
    constexpr std::int32_t kOne = 3;
    constexpr std::int32_t kOut = 4;
    for (const int block : kBlocks)
    {
        SCOPED_TRACE(testing::Message() << "blocks of " << block);
        AudioStream stream;
        stream.addModule(kTypeStatic, kPreChain, kOne);
        stream.addModule(kType2Multiply, kPreChain, kP);
        stream.addModule(kTypeStatic, kPostChain, kT);
        stream.addModule(kTypeMixer, kPostChain, kOut);
        stream.connect(kPostChain, kT, 0, kPreChain, kP, 0);
        stream.connect(kPreChain, kOne, 0, kPreChain, kP, 1);
        stream.connect(kPreChain, kP, 0, kPostChain, kOut, 0);
        mapToHost(stream, kOut);
        const std::vector<float> first =
            render(stream, 2048, block, {Event().initValue(1.0f).targetPreChain(kOne)});
        EXPECT_EQ(first.back(), 0.0f);
        const std::vector<float> moved =
            render(stream, 2048, block, {Event().initValue(0.5f).targetPostChain(kT)});
        EXPECT_EQ(moved.front(), 0.0f) << "one sub-block late";
        EXPECT_FLOAT_EQ(moved.back(), 0.5f);
    }
}

/// Keeps its configuration, which counts the resets, sample rates and module data it has
/// seen; writes the count as a constant.
class Counter final : public Module
{
public:
    Counter() : Module(0, 1) { setSampleRateFlag(); }

    bool configure() override
    {
        value_ = static_cast<float>(seen_);
        output(0).markConstant();
        keepConfiguration();
        keepOutputs();
        return true;
    }
    void render(int) override { output(0).write(value_); }
    void reset() override { ++seen_; }
    void setSampleRate(float) override { ++seen_; }
    void receiveData(const void*) override { ++seen_; }

private:
    int seen_ = 0;
    float value_ = 0.0f;
};

TEST(SettledRenderingTest, ResetsRatesAndModuleDataConfigureAgain)
{
    constexpr int kCounterType = 61100;
    constexpr std::int32_t kCounter = 5;
    constexpr std::int32_t kOut = 6;
    struct Case
    {
        const char* name;
        void (*change)(AudioStream&);
    };
    const Case cases[] = {
        {"reset", [](AudioStream& s) { s.requestReset(); }},
        {"sample rate", [](AudioStream& s) { s.setSampleRate(44100.0f); }},
        {"module data", [](AudioStream& s) { s.sendData(kPreChain, kCounter, &s); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioStream stream;
        stream.registerModuleType(kCounterType, factoryOf<Counter>());
        stream.addModule(kCounterType, kPreChain, kCounter);
        stream.addModule(kTypeMixer, kPostChain, kOut);
        stream.connect(kPreChain, kCounter, 0, kPostChain, kOut, 0);
        mapToHost(stream, kOut);
        const float before = render(stream, 1024, 32).back();
        c.change(stream);
        EXPECT_EQ(render(stream, 64, 32).front(), before + 1.0f);
    }
}

TEST(SettledRenderingTest, AVoiceSwitchedOffIsHeardNoMore)
{
    SharedConstants patch;
    render(patch.stream, 4096, 32, SharedConstants::start());
    const std::vector<float> out =
        render(patch.stream, 1024, 32, {Event().initChainActive(false).targetVoice(1, 0)});
    EXPECT_FLOAT_EQ(out.front(), 0.5f);
    EXPECT_FLOAT_EQ(out.back(), 0.5f);
}

TEST(SettledRenderingTest, AModuleInACycleDoesNotPassItsInputThrough)
{
    // A sum and an open fade-out feed each other in the post chain; the host hears both. The
    // fade-out copies the sum frame by frame, one frame behind when it renders first. Passed
    // through, it would show the sum's frames as the cycle leaves them.
    constexpr std::int32_t kX = 1;
    constexpr std::int32_t kSum = 2;
    constexpr std::int32_t kFade = 3;
    for (const bool fadeFirst : {false, true})
    {
        SCOPED_TRACE(fadeFirst ? "fade-out added first" : "sum added first");
        AudioStream stream;
        stream.addModule(kTypeStatic, kPostChain, kX);
        if (fadeFirst)
            stream.addModule(kTypeFadeOut, kPostChain, kFade);
        stream.addModule(kType2Add, kPostChain, kSum);
        if (!fadeFirst)
            stream.addModule(kTypeFadeOut, kPostChain, kFade);
        stream.connect(kPostChain, kX, 0, kPostChain, kSum, 0);
        stream.connect(kPostChain, kFade, 0, kPostChain, kSum, 1);
        stream.connect(kPostChain, kSum, 0, kPostChain, kFade, 0);
        stream.setOutputChannelCount(2);
        stream.mapOutput(0, kFade, 0);
        stream.mapOutput(1, kSum, 0);
        stream.setOutputChannelEnabled(0, true);
        stream.setOutputChannelEnabled(1, true);
        stream.setSampleRate(48000.0f);
        stream.start();

        std::vector<float> fade(512);
        std::vector<float> sum(512);
        std::vector<Event> events{Event().initValue(0.001f).targetPostChain(kX),
                                  Event().initGate(true).targetPostChain(kFade)};
        for (std::size_t at = 0; at < fade.size(); at += 32)
        {
            float* outputs[] = {fade.data() + at, sum.data() + at};
            stream.process(nullptr, outputs, 32, events, false);
            events.clear();
        }
        ASSERT_GT(sum.back(), 0.4f) << "the cycle adds up";
        const std::size_t lag = fadeFirst ? 1 : 0;
        for (std::size_t k = lag; k < fade.size(); ++k)
            ASSERT_EQ(fade[k], sum[k - lag]) << "frame " << k;
    }
}

/// Six linked voices, each an LFO of its own rate (a constant, a phasor, a sine), scaled by
/// a depth of its own and delaying the host input by 20 ms plus that much; the post chain
/// sums them. The outputs each voice has of its own: all, so that the settled voices render
/// module by module; or only some, and the voices render chain by chain.
struct LinkedVoices
{
    enum class Own
    {
        everything,
        allButTheConstants, ///< the rate and the depth share their buffers
        theConstants,       ///< and the delay: the modules that render share theirs
        onlyTheDelay,
    };

    static constexpr int kVoices = 6;
    static constexpr std::int32_t kRate = 1;
    static constexpr std::int32_t kPhase = 2;
    static constexpr std::int32_t kSine = 3;
    static constexpr std::int32_t kDepth = 4;
    static constexpr std::int32_t kScaled = 5;
    static constexpr std::int32_t kDelay = 6;
    static constexpr std::int32_t kInput = 7;
    static constexpr std::int32_t kSum = 8;

    AudioStream stream;

    explicit LinkedVoices(Own own)
    {
        stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(kVoices));
        for (int a = 0; a < kVoices; ++a)
            for (int b = 0; b < kVoices; ++b)
                if (a != b)
                    stream.linkChains(a, b);
        stream.keepOutputPrivate(kDelay, 0);
        if (own == Own::everything || own == Own::allButTheConstants)
        {
            for (const std::int32_t id : {kSine, kScaled})
                stream.keepOutputPrivate(id, 0);
            stream.keepOutputPrivate(kPhase, 0);
            stream.keepOutputPrivate(kPhase, 1);
        }
        if (own == Own::everything || own == Own::theConstants)
            for (const std::int32_t id : {kRate, kDepth})
                stream.keepOutputPrivate(id, 0);
        stream.addModule(kTypeBuffer, kPreChain, kInput);
        stream.addModule(kTypeStatic, 0, kRate);
        stream.addModule(kTypePhasorHz, 0, kPhase);
        stream.addModule(kTypeLFO, 0, kSine);
        stream.addModule(kTypeInertiaV, 0, kDepth);
        stream.addModule(kType2Multiply, 0, kScaled);
        stream.addModule(kTypeDelay, 0, kDelay);
        stream.connect(0, kRate, 0, 0, kPhase, 0);
        stream.connect(0, kPhase, 0, 0, kSine, 0);
        stream.connect(0, kSine, 0, 0, kScaled, 0);
        stream.connect(0, kDepth, 0, 0, kScaled, 1);
        stream.connect(kPreChain, kInput, 0, 0, kDelay, 0);
        stream.connect(0, kScaled, 0, 0, kDelay, 1);
        stream.addModule(kTypeMixer, kPostChain, kSum);
        for (int v = 0; v < kVoices; ++v)
            stream.connect(v, kDelay, 0, kPostChain, kSum, v);
        const std::int32_t line[2] = {0, 40};
        stream.sendData(0, kDelay, line);
        stream.setInputChannelCount(1);
        stream.mapInput(0, kInput, 0);
        stream.setInputChannelEnabled(0, true);
        mapToHost(stream, kSum);
    }

    static std::vector<Event> start()
    {
        std::vector<Event> events{Event().initChainActive(true).targetAllVoices(0),
                                  Event(kWaveform).targetAllVoices(kSine),
                                  Event().initValue(20.0f).targetAllVoices(kDelay)};
        events[1].intValue = 1;
        for (int v = 0; v < kVoices; ++v)
        {
            const auto f = static_cast<float>(v);
            events.push_back(Event().initValue(0.5f + 3.1f * f).targetVoice(v, kRate));
            events.push_back(Event().initValue(1.0f + 0.7f * f).targetVoice(v, kDepth));
        }
        return events;
    }

    /// Noise in, in blocks of changing sizes, with a change of depth and of rate on the way.
    std::vector<float> render()
    {
        std::vector<float> noise(48000);
        unsigned seed = 5;
        for (float& x : noise)
        {
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        }
        std::vector<float> out(noise.size());
        static constexpr int kSizes[] = {32, 32, 64, 17, 256, 32, 100};
        std::vector<Event> events = start();
        for (std::size_t at = 0, b = 0; at < noise.size(); ++b)
        {
            const int n = std::min<int>(kSizes[b % 7], static_cast<int>(noise.size() - at));
            if (at > 20000 && events.empty() && at < 20100)
                events.push_back(Event().initValue(2.5f).targetVoice(3, kDepth));
            if (at > 30000 && at < 30100 && events.empty())
                events.push_back(Event().initValue(7.25f).targetVoice(4, kRate));
            const float* inputs[] = {noise.data() + at};
            float* outputs[] = {out.data() + at};
            stream.process(inputs, outputs, n, events, false);
            events.clear();
            at += static_cast<std::size_t>(n);
        }
        return out;
    }
};

TEST(SettledRenderingTest, LinkedVoicesRenderedModuleByModuleSoundAsChainByChain)
{
    const std::vector<float> reference = LinkedVoices(LinkedVoices::Own::onlyTheDelay).render();
    ASSERT_GT(*std::max_element(reference.begin(), reference.end()), 0.1f);
    for (const auto own : {LinkedVoices::Own::everything, LinkedVoices::Own::allButTheConstants,
                           LinkedVoices::Own::theConstants})
    {
        SCOPED_TRACE(static_cast<int>(own));
        const std::vector<float> out = LinkedVoices(own).render();
        for (std::size_t k = 0; k < out.size(); ++k)
            ASSERT_EQ(out[k], reference[k]) << "frame " << k;
    }
}

TEST(SettledRenderingTest, VoicesThatReadEachOtherRenderChainByChain)
{
    // Voices 1 and 2, linked, each a phasor and a copy (a product by 1), which sorts first;
    // each copy reads the other voice's phasor. Rendered chain by chain voice 2's copy reads
    // this sub-block's phases, module by module it would read the last one's.
    constexpr std::int32_t kRate = 1;
    constexpr std::int32_t kPhase = 2;
    constexpr std::int32_t kCopy = 3;
    constexpr std::int32_t kOut = 4;
    std::vector<float> heard[2];
    for (const bool ownBuffers : {true, false})
    {
        AudioStream stream;
        stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(3));
        stream.linkChains(1, 2);
        stream.linkChains(2, 1);
        stream.keepOutputPrivate(kCopy, 0);
        stream.keepOutputPrivate(kPhase, 0);
        if (ownBuffers)
        {
            stream.keepOutputPrivate(kPhase, 1);
            stream.keepOutputPrivate(kRate, 0);
        }
        stream.addModule(kTypeStatic, 1, kRate);
        stream.addModule(kTypePhasorHz, 1, kPhase);
        stream.addModule(kType2Multiply, 1, kCopy);
        stream.connect(1, kRate, 0, 1, kPhase, 0);
        stream.addModule(kTypeMixer, kPostChain, kOut);
        for (const int voice : {1, 2})
        {
            stream.connect(voice, kPhase, 0, kPostChain, kOut, voice);
            stream.connect(voice, kCopy, 0, kPostChain, kOut, voice + 2);
        }
        stream.setOutputChannelCount(1);
        mapToHost(stream, kOut);
        Event reconnect;
        reconnect.initReconnect(1, kPhase, 0, 0).targetVoice(2, kCopy);
        Event back;
        back.initReconnect(2, kPhase, 0, 0).targetVoice(1, kCopy);
        std::vector<Event> events{Event().initChainActive(true).targetVoiceRange(1, 3, 0),
                                  Event().initValue(480.0f).targetVoiceRange(1, 3, kRate),
                                  Event().initValue(1.0f).targetVoiceRange(1, 3, kCopy), reconnect,
                                  back};
        heard[ownBuffers ? 0 : 1] = render(stream, 2048, 32, events);
    }
    ASSERT_GT(heard[1].back(), 0.0f);
    EXPECT_EQ(heard[0], heard[1]);
}

} // namespace
} // namespace norl
