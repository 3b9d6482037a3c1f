// A patch whose modules keep their configuration renders without configuring while nothing
// changes. Whatever changes a configuration must bring configure back, in the chain it reaches
// and in every chain that reads it, and a module left unrendered must leave what it would
// have written.
#include "norl/module/norl_module_types.h"
#include "norl/voice/norl_audiostream.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace norl
