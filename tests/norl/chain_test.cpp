#include "norl/module/norl_module_types.h"
#include "norl/voice/norl_audiostream.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace norl
{
namespace
{

/// A constant 0.5 that logs the resets and deactivations it receives, in their order, into
/// the string sent to it as module data.
class Probe final : public Module
{
public:
    static constexpr int kType = 61100;

    Probe() : Module(0, 1) {}
    void receiveData(const void* data) override
    {
        log_ = static_cast<std::string*>(const_cast<void*>(data));
    }
    bool configure() override
    {
        output(0).markConstant();
        return true;
    }
    void render(int) override { output(0).write(0.5f); }
    void reset() override { note("reset"); }
    void onDeactivate() override { note("deactivate"); }

private:
    void note(const char* what)
    {
        if (log_ != nullptr)
            *log_ += log_->empty() ? what : std::string(" ") + what;
    }
    std::string* log_ = nullptr;
};

/// A post chain with output 0 mapped from `mapped`.
struct PostStream
{
    AudioStream stream;
    std::vector<float> out = std::vector<float>(1024, 0.0f);

    explicit PostStream(std::int32_t mapped)
    {
        stream.setOutputChannelCount(1);
        stream.mapOutput(0, mapped, 0);
        stream.setOutputChannelEnabled(0, true);
        stream.setSampleRate(48000.0f);
    }
    Chain& post() { return *stream.getChain(kPostChain); }
    void process(int frames, std::vector<Event> events = {})
    {
        float* outputs[] = {out.data()};
        stream.process(nullptr, outputs, frames, events, false);
    }
};

TEST(ChainTest, OrdersSourcesBeforeTheirReadersAndSkipsWhatNobodyReads)
{
    PostStream s(1);
    s.stream.addModule(kType2Add, kPostChain, 1);   // A, added first, read by the host
    s.stream.addModule(kTypeStatic, kPostChain, 2); // B feeds A
    s.stream.addModule(kTypeStatic, kPostChain, 3); // read by nobody
    s.stream.connect(kPostChain, 2, 0, kPostChain, 1, 0);
    s.stream.start();
    s.process(16, {Event().initValue(0.25f).targetPostChain(2)});

    ASSERT_EQ(s.post().orderCount(), 2);
    EXPECT_EQ(s.post().orderedModule(0)->moduleId(), 2);
    EXPECT_EQ(s.post().orderedModule(1)->moduleId(), 1);
    EXPECT_FALSE(s.stream.getModule(kPostChain, 3)->isActive());
    EXPECT_FALSE(s.post().hasFeedback());
    EXPECT_FLOAT_EQ(s.out[15], 0.25f);
}

TEST(ChainTest, ACycleCarriesOneFrameOfDelay)
{
    // x[n] = 1 + y[n-1], y[n] = x[n] + 0: a counter through two adds.
    PostStream s(1);
    s.stream.addModule(kType2Add, kPostChain, 1);
    s.stream.addModule(kType2Add, kPostChain, 2);
    s.stream.connect(kPostChain, 2, 0, kPostChain, 1, 0);
    s.stream.connect(kPostChain, 1, 0, kPostChain, 2, 0);
    s.stream.start();
    s.process(4, {Event().initValue(1.0f).targetPostChain(1)});
    EXPECT_TRUE(s.post().hasFeedback());
    EXPECT_TRUE(s.stream.getModule(kPostChain, 1)->isInFeedback());
    EXPECT_TRUE(s.stream.getModule(kPostChain, 2)->isInFeedback());

    // Module 1's b is unconnected (c = 1); the cycle passes through input a.
    // Each one-frame render adds the 1e-8 guard, too small to see here.
    const float first = s.out[0];
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(s.out[i] - s.out[i - 1], 1.0f, 1e-5f) << i;
    // The next block's first frame reads the last frame of this one.
    s.process(2);
    EXPECT_NEAR(s.out[0], first + 4.0f, 1e-5f);
}

TEST(ChainTest, SwitchingAVoiceOffResetsItsModulesOnce)
{
    AudioStream stream;
    stream.registerModuleType(Probe::kType, factoryOf<Probe>());
    stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(2));
    stream.addModule(Probe::kType, 1, 5);
    std::string log;
    stream.sendData(1, 5, &log);
    stream.addModule(kTypeMixer, kPostChain, 6);
    stream.connect(1, 5, 0, kPostChain, 6, 0);
    stream.setOutputChannelCount(1);
    stream.mapOutput(0, 6, 0);
    stream.setOutputChannelEnabled(0, true);
    stream.start();

    std::vector<float> out(8);
    float* outputs[] = {out.data()};
    auto switchVoice = [&](bool on)
    {
        const std::vector<Event> events{Event().initChainActive(on).targetVoice(1, 0)};
        stream.process(nullptr, outputs, 8, events, false);
    };
    switchVoice(true);
    EXPECT_FLOAT_EQ(out[7], 0.5f);
    EXPECT_EQ(log, "") << "switching on resets nothing";

    switchVoice(false);
    EXPECT_FLOAT_EQ(out[0], 0.0f) << "a switched-off chain reads as silence";
    EXPECT_FALSE(stream.getChain(1)->isActive());
    EXPECT_EQ(log, "reset deactivate");

    switchVoice(false);
    EXPECT_EQ(log, "reset deactivate") << "switching off again does nothing";
    switchVoice(true);
    EXPECT_FLOAT_EQ(out[7], 0.5f);
    EXPECT_EQ(log, "reset deactivate");
}

TEST(ChainTest, AReaderInAnyChainHearsAVoiceSwitchedOffAsSilence)
{
    // Voice 1's constant is read by a copy in the pre chain (a sub-block late, since the pre
    // chain renders first), one in voice 0 and one in the post chain; the post chain passes each
    // copy to a host output.
    AudioStream stream;
    stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(2));
    stream.addModule(kTypeStatic, 1, 5);
    stream.addModule(kTypeCopy, kPreChain, 6);
    stream.addModule(kTypeCopy, 0, 7);
    stream.addModule(kTypeCopy, kPostChain, 8);
    stream.addModule(kTypeCopy, kPostChain, 10);
    stream.addModule(kTypeCopy, kPostChain, 11);
    stream.connect(1, 5, 0, kPreChain, 6, 0);
    stream.connect(1, 5, 0, 0, 7, 0);
    stream.connect(1, 5, 0, kPostChain, 8, 0);
    stream.connect(kPreChain, 6, 0, kPostChain, 10, 0);
    stream.connect(0, 7, 0, kPostChain, 11, 0);
    stream.setOutputChannelCount(3);
    const std::int32_t readers[] = {10, 11, 8}; // in the pre chain, voice 0, the post chain
    for (int c = 0; c < 3; ++c)
    {
        stream.mapOutput(c, readers[c], 0);
        stream.setOutputChannelEnabled(c, true);
    }
    stream.start();

    std::vector<std::vector<float>> out(3, std::vector<float>(8));
    float* outputs[] = {out[0].data(), out[1].data(), out[2].data()};
    auto process = [&](std::vector<Event> events) // two blocks: the pre chain's copy catches up
    {
        stream.process(nullptr, outputs, 8, events, false);
        stream.process(nullptr, outputs, 8, {}, false);
    };
    process({Event().initChainActive(true).targetAllVoices(0),
             Event().initValue(0.5f).targetVoice(1, 5)});
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(c)][7], 0.5f) << "channel " << c;

    process({Event().initChainActive(false).targetVoice(1, 0)});
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(c)][7], 0.0f) << "channel " << c;

    process({Event().initChainActive(true).targetVoice(1, 0)});
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(c)][7], 0.5f) << "channel " << c;
}

TEST(ChainTest, LinkedChainCopiesASortedPartnersOrder)
{
    AudioStream stream;
    stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(2));
    stream.linkChains(1, 0);
    stream.addModule(kType2Add, 1, 7);
    stream.addModule(kTypeStatic, 1, 8);
    stream.connect(1, 8, 0, 1, 7, 0);
    stream.keepOutputPrivate(7, 0);
    stream.addModule(kTypeMixer, kPostChain, 9);
    stream.connect(0, 7, 0, kPostChain, 9, 0);
    stream.connect(1, 7, 0, kPostChain, 9, 1);
    stream.setOutputChannelCount(1);
    stream.mapOutput(0, 9, 0);
    stream.setOutputChannelEnabled(0, true);
    stream.start();

    std::vector<float> out(8);
    float* outputs[] = {out.data()};
    const std::vector<Event> events{Event().initChainActive(true).targetAllVoices(0),
                                    Event().initValue(0.25f).targetAllVoices(8)};
    stream.process(nullptr, outputs, 8, events, false);
    // Chain 0 sorted itself first; chain 1 took its order.
    for (const int chain : {0, 1})
    {
        ASSERT_EQ(stream.getChain(chain)->orderCount(), 2);
        EXPECT_EQ(stream.getChain(chain)->orderedModule(0)->moduleId(), 8);
        EXPECT_EQ(stream.getChain(chain)->orderedModule(0), stream.getModule(chain, 8));
    }
    EXPECT_FLOAT_EQ(out[7], 0.5f);

    // The partner's order is taken, not worked out again: wired apart, chain 1 keeps chain 0's
    // order (its own walk would put 8 before 10), with its own modules in it.
    AudioStream apart;
    apart.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(2));
    apart.linkChains(1, 0);
    for (const int id : {7, 8, 10})
        apart.addModule(kType2Add, 1, id);
    apart.connect(0, 10, 0, 0, 8, 0); // chain 0: 10 -> 8 -> 7
    apart.connect(0, 8, 0, 0, 7, 0);
    apart.connect(1, 8, 0, 1, 10, 0); // chain 1: 8 -> 10 -> 7 (the links wire chain 0 too...)
    apart.connect(1, 10, 0, 1, 7, 0);
    apart.connect(kNoChain, 0, 0, 0, 10, 0); // (...so chain 0 is put back)
    apart.connect(0, 8, 0, 0, 7, 0);
    apart.addModule(kTypeMixer, kPostChain, 9);
    apart.connect(0, 7, 0, kPostChain, 9, 0);
    apart.connect(1, 7, 0, kPostChain, 9, 1);
    apart.setOutputChannelCount(1);
    apart.mapOutput(0, 9, 0);
    apart.start();
    apart.process(nullptr, nullptr, 8, events, false);
    for (const int chain : {0, 1})
    {
        SCOPED_TRACE("chain " + std::to_string(chain));
        const Chain& ordered = *apart.getChain(chain);
        ASSERT_EQ(ordered.orderCount(), 3);
        for (int position = 0; position < 3; ++position)
        {
            const std::int32_t id = std::array{10, 8, 7}[static_cast<std::size_t>(position)];
            EXPECT_EQ(ordered.orderedModule(position), apart.getModule(chain, id)) << position;
        }
    }
}

TEST(ChainTest, RefusesThe257thModule)
{
    AudioStream stream;
    for (int id = 0; id < 256; ++id)
        stream.addModule(kTypeStatic, kPostChain, id);
    Module* before = stream.getModule(kPostChain, 3);
    Chain& post = *stream.getChain(kPostChain);
    auto extra = stream.createModule(kTypeStatic);
    EXPECT_FALSE(post.addModule(extra, 3));
    EXPECT_EQ(post.moduleCount(), 256);
    EXPECT_EQ(stream.getModule(kPostChain, 3), before);
    EXPECT_EQ(stream.addModule(kTypeStatic, kPostChain, -1), 20001);
}

TEST(ChainTest, ASecondVoiceManagerLeavesNoStaleModules)
{
    AudioStream stream;
    stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(3));
    stream.addModule(kTypeMixer, 2, 4);
    stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(1));
    EXPECT_EQ(stream.getModule(2, 4), nullptr);
    stream.setSampleRate(44100.0f);
    stream.start();
    stream.process(nullptr, nullptr, 64, {}, false);
}

} // namespace
} // namespace norl
