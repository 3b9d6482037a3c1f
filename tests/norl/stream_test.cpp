/*
 * Checks AudioStream's block splitting, event timing, routing, linked chains and buffer ownership,
 * the Event builders, and the handle class that shares one stream between copies. Timing tests use
 * RecorderStream, which puts a Recorder in the post chain and hands it a pointer to a Log. The
 * stream's calls into the module fill that log while its rendered value reaches the host buffer,
 * so a test can compare both after each process(). The other stream tests build small patches from
 * stock modules and read host output, connections or chain state. Events passed to process() take
 * effect only once start() has been called.
 */
#include "norl/module/norl_module_types.h"
#include "norl/norl_audiostream_handle.h"
#include "norl/voice/norl_audiostream.h"

#include <gtest/gtest.h>

#include <vector>

namespace norl
{
namespace
{

constexpr int kRecorderType = 61000;

/// Records what the stream does to it: the length of every sub-block it is
/// configured for, and the events it receives with the frame they arrive at.
class Recorder final : public Module
{
public:
    // Lives outside the module because the stream builds the Recorder through a factory, so the
    // test could not otherwise reach its counters.
    struct Log
    {
        // One entry per configure() call. The entries of one process() call add up to its frame
        // count, for example 256 + 256 + 88 = 600.
        std::vector<int> subBlocks;
        std::vector<float> values;
        int sampleRateCalls = 0;
        int resets = 0;
        int deactivations = 0;
    };

    Recorder() : Module(1, 1) { setSampleRateFlag(); }

    // Keeps the pointer without copying, so the log must outlive the calls that write to it. The
    // cast from void is valid only if the sender passed exactly a Log, and dropping const is
    // allowed because RecorderStream's log is not a const object.
    void receiveData(const void* data) override
    {
        log_ = static_cast<Log*>(const_cast<void*>(data));
    }
    // Does not call keepConfiguration(), unlike a module that settles, so it runs again for every
    // sub-block. The recorded lengths depend on that.
    bool configure() override
    {
        if (log_ != nullptr)
            log_->subBlocks.push_back(stream().getSubBlockLength());
        // Holds because value_ changes only in handleEvent(), and events are applied at sub-block
        // boundaries, so one sub-block never contains two values.
        output(0).markConstant();
        return true;
    }
    void render(int) override { output(0).write(value_); }
    // Event kinds other than kValue are left out of the log. The last value stays in value_ and
    // keeps sounding in later blocks until another value event arrives.
    void handleEvent(const Event& event) override
    {
        if (event.type != kValue)
            return;
        value_ = event.floatValue;
        if (log_ != nullptr)
            log_->values.push_back(value_);
    }
    void setSampleRate(float) override
    {
        if (log_ != nullptr)
            ++log_->sampleRateCalls;
    }
    void reset() override
    {
        if (log_ != nullptr)
            ++log_->resets;
    }
    // Counted apart from resets, since dropping out of the rendered set adds to both counters.
    void onDeactivate() override
    {
        if (log_ != nullptr)
            ++log_->deactivations;
    }

private:
    // Null from construction until receiveData() runs, which is after addModule(), so each
    // callback checks it before writing.
    Log* log_ = nullptr;
    float value_ = 0.0f;
};

/// A post-chain recorder mapped to host output 0.
struct RecorderStream
{
    AudioStream stream;
    Recorder::Log log;
    // The fill of -1 is a value that no test sends, so a frame still holding it was not written.
    // Its size caps a single process() call at 2048 frames.
    std::vector<float> out = std::vector<float>(2048, -1.0f);

    // The order matters: the type must be registered before addModule() can create it, and the
    // module must exist before sendData() can reach it. Passing false leaves the stream unstarted,
    // so that a test can queue events first.
    explicit RecorderStream(bool start = true)
    {
        stream.registerModuleType(kRecorderType, factoryOf<Recorder>());
        stream.addModule(kRecorderType, kPostChain, 40);
        stream.sendData(kPostChain, 40, &log);
        stream.setOutputChannelCount(1);
        stream.mapOutput(0, 40, 0);
        stream.setOutputChannelEnabled(0, true);
        stream.setSampleRate(44100.0f);
        if (start)
            stream.start();
    }

    // Each call writes from the start of out again, so frame indices and event times are both
    // relative to the latest block.
    void process(int frames, const std::vector<Event>& events = {}, bool accumulate = false)
    {
        float* channels[] = {out.data()};
        stream.process(nullptr, channels, frames, events, accumulate);
    }
};

// initValue() has to come first because init builders clear the target; called last, it would
// leave the event addressed to no chain.
Event valueAt(int time, float value)
{
    return Event().initValue(value).targetPostChain(40).setTime(time);
}

TEST(EventTest, BuildersSetTheirWordsAndTargetingComesLast)
{
    Event e(kValue);
    e.targetPostChain(40).setTime(5);
    EXPECT_EQ(e.getTime(), 5);
    EXPECT_EQ(e.getModuleId(), 40);
    EXPECT_EQ(e.getChain(), kPostChain);
    EXPECT_EQ(e.getType(), kValue);
    EXPECT_EQ(e.getRangeStart(), 0);
    EXPECT_EQ(e.getRangeEnd(), 9999);

    // The value survives but the address does not: the chain set by targetVoice() falls back to
    // kNoChain.
    Event lost;
    lost.targetVoice(3, 17).initValue(0.5f);
    EXPECT_EQ(lost.getChain(), kNoChain) << "an init builder resets the target";
    EXPECT_FLOAT_EQ(lost.getFloat(), 0.5f);

    Event reconnect;
    reconnect.initReconnect(-2, 10, 1, 3);
    EXPECT_EQ(reconnect.getSourceChain(), -2);
    EXPECT_EQ(reconnect.getSourceModule(), 10);
    EXPECT_EQ(reconnect.getSourceOutput(), 1);
    EXPECT_EQ(reconnect.getDestinationInput(), 3);
}

TEST(AudioStreamTest, BlocksAreCutIntoSubBlocksAtEventTimes)
{
    RecorderStream s;
    s.process(600);
    EXPECT_EQ(s.log.subBlocks, (std::vector<int>{256, 256, 88}));

    s.log.subBlocks.clear();
    // Given out of order on purpose. Sorted, they cut at 0 and 100, and the remaining 500 frames
    // split at the 256 limit: 100 + 256 + 244 = 600. The event at 700 lies past the end and waits
    // with 700 - 600 = 100.
    s.process(600, {valueAt(100, 1.0f), valueAt(0, 0.5f), valueAt(700, 3.0f), valueAt(100, 2.0f)});
    EXPECT_EQ(s.log.subBlocks, (std::vector<int>{100, 256, 244}));
    EXPECT_EQ(s.log.values, (std::vector<float>{0.5f, 1.0f, 2.0f}))
        << "equal times keep their queue order";
    EXPECT_FLOAT_EQ(s.out[99], 0.5f);
    // Both events at 100 are applied before that sub-block renders, so 1.0 is logged but never
    // heard.
    EXPECT_FLOAT_EQ(s.out[100], 2.0f);

    // The event at 700 was carried over with time 100.
    s.log.subBlocks.clear();
    s.process(200, {valueAt(100, 4.0f)});
    // The carried event and the new one share time 100, so they cause a single cut. The values log
    // was not cleared and therefore continues the earlier list.
    EXPECT_EQ(s.log.subBlocks, (std::vector<int>{100, 100}));
    EXPECT_EQ(s.log.values, (std::vector<float>{0.5f, 1.0f, 2.0f, 3.0f, 4.0f}))
        << "a left-over event precedes a new one of the same time";
}

TEST(AudioStreamTest, EventsWaitUntilStartAndNegativeTimesApplyAtOnce)
{
    RecorderStream s(false);
    // The event is queued although nothing renders. Time does not advance before start, so it
    // still has time 10 afterwards, not 10 - 64.
    s.process(64, {valueAt(10, 1.0f)});
    EXPECT_TRUE(s.log.subBlocks.empty());
    EXPECT_FLOAT_EQ(s.out[0], -1.0f) << "nothing is written before start";

    s.stream.start();
    s.process(64, {valueAt(-5, 2.0f)});
    // The event at -5 is applied at frame 0, ahead of the older one waiting for frame 10, which
    // then cuts the block into 10 + 54.
    EXPECT_EQ(s.log.values, (std::vector<float>{2.0f, 1.0f}));
    EXPECT_EQ(s.log.subBlocks, (std::vector<int>{10, 54}));

    // A block of no frames applies nothing and loses nothing.
    s.process(0, {valueAt(0, 5.0f)});
    // One frame is enough to apply the event kept from the empty block, as its time is 0.
    s.process(1);
    EXPECT_EQ(s.log.values.back(), 5.0f);
}

TEST(AudioStreamTest, SampleRateReachesModulesOncePerRealChange)
{
    RecorderStream s;
    EXPECT_EQ(s.log.sampleRateCalls, 1);
    s.stream.setSampleRate(44100.0f);
    // Floats near 44100 lie about 0.004 apart, so this literal rounds to 44100.0f and equals the
    // current rate. The zero and negative rates that follow are ignored.
    s.stream.setSampleRate(44100.00003f);
    s.stream.setSampleRate(0.0f);
    s.stream.setSampleRate(-1.0f);
    EXPECT_EQ(s.log.sampleRateCalls, 1);
    s.stream.setSampleRate(48000.0f);
    EXPECT_EQ(s.log.sampleRateCalls, 2);
    EXPECT_EQ(s.stream.getControlPeriod(), 19);
}

TEST(AudioStreamTest, HostOutputsOverwriteOrAccumulate)
{
    RecorderStream s;
    std::fill(s.out.begin(), s.out.end(), 1.0f);
    // Accumulating adds to what the host buffer holds: 1.0 + 0.25 = 1.25. The next block has no
    // events, yet overwrites with the 0.25 the recorder still holds.
    s.process(32, {valueAt(0, 0.25f)}, true);
    EXPECT_FLOAT_EQ(s.out[31], 1.25f);
    s.process(32, {}, false);
    EXPECT_FLOAT_EQ(s.out[0], 0.25f);

    s.stream.setOutputChannelEnabled(0, false);
    std::fill(s.out.begin(), s.out.end(), 7.0f);
    s.process(32);
    EXPECT_FLOAT_EQ(s.out[0], 7.0f) << "a disabled output channel is not touched";
}

TEST(AudioStreamTest, SilentOutputsAndDisabledInputs)
{
    AudioStream stream;
    // Host input 0 feeds this buffer, and the mixer carries it to host output 0. The input channel
    // stays disabled until it is enabled explicitly, whatever data the host passes.
    stream.addModule(kTypeBuffer, kPreChain, 1);
    stream.addModule(kTypeMixer, kPostChain, 2);
    stream.connect(kPreChain, 1, 0, kPostChain, 2, 0);
    stream.setInputChannelCount(1);
    stream.mapInput(0, 1, 0);
    stream.setOutputChannelCount(1);
    stream.mapOutput(0, 2, 0);
    stream.setOutputChannelEnabled(0, true);
    stream.setSampleRate(48000.0f);
    stream.start();

    std::vector<float> in(64, 0.5f);
    std::vector<float> out(64, 3.0f);
    const float* inputs[] = {in.data()};
    float* outputs[] = {out.data()};
    stream.process(inputs, outputs, 64, {}, false);
    EXPECT_FLOAT_EQ(out[0], 0.0f) << "a disabled input feeds zeros";

    stream.setInputChannelEnabled(0, true);
    stream.process(inputs, outputs, 64, {}, false);
    EXPECT_FLOAT_EQ(out[63], 0.5f);

    // With the host-input flag, zeros make the buffer silent: accumulating
    // then leaves the host channel alone.
    std::fill(in.begin(), in.end(), 0.0f);
    std::fill(out.begin(), out.end(), 3.0f);
    const Event hostInput = []
    {
        Event e(kHostInput);
        e.targetPreChain(1);
        e.intValue = 1;
        return e;
    }();
    stream.process(inputs, outputs, 64, std::vector<Event>{hostInput}, true);
    // Adding zeros would also leave 3.0 in the host channel, so this check is the one that tells a
    // silent buffer from one filled with zeros.
    EXPECT_TRUE(stream.getModule(kPreChain, 1)->output(0).isSilent());
    EXPECT_FLOAT_EQ(out[10], 3.0f);
}

TEST(AudioStreamTest, LinkedChainsRepeatAdditionsAndConnections)
{
    AudioStream stream;
    stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(8));
    // Links are one-way, so both calls are needed for an edit addressed to either chain to reach
    // the other.
    stream.linkChains(4, 5);
    stream.linkChains(5, 4);
    stream.addModule(kTypeStatic, kPreChain, 10);
    stream.addModule(kTypeStatic, kPreChain, 12);
    stream.addModule(kTypeMixer, 4, 18);
    ASSERT_NE(stream.getModule(5, 18), nullptr) << "the follower got the module too";

    stream.connect(kPreChain, 10, 0, 4, 18, 0);
    // Addressed to chain 5, but it also replaces module 10 as the source in chain 4. The source
    // chain stays the pre chain for both, as that is not one of the linked chains.
    stream.connect(kPreChain, 12, 0, 5, 18, 0);
    EXPECT_EQ(stream.getModule(4, 18)->getSource(0), (SignalSource{kPreChain, 12, 0}));
    EXPECT_EQ(stream.getModule(5, 18)->getSource(0), (SignalSource{kPreChain, 12, 0}));

    // Within linked voice chains each chain wires its own instances.
    stream.addModule(kTypeStatic, 4, 20);
    stream.connect(4, 20, 0, 4, 18, 1);
    EXPECT_EQ(stream.getModule(5, 18)->getSource(1), (SignalSource{5, 20, 0}));

    // A reconnect event for one voice chain ignores the links.
    stream.start();
    Event reconnect;
    reconnect.initReconnect(kPreChain, 10, 0, 0);
    // The init builder uses its arguments for the source and input; the chain and module to rewire
    // are set separately, and afterwards.
    reconnect.chain = 5;
    reconnect.moduleId = 18;
    stream.process(nullptr, nullptr, 16, std::vector<Event>{reconnect}, false);
    EXPECT_EQ(stream.getModule(5, 18)->getSource(0), (SignalSource{kPreChain, 10, 0}));
    EXPECT_EQ(stream.getModule(4, 18)->getSource(0), (SignalSource{kPreChain, 12, 0}));
}

TEST(AudioStreamTest, VoiceRangeEventsStopAtTheLastVoice)
{
    AudioStream stream;
    stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(20));
    stream.start();
    auto activeVoices = [&]
    {
        int n = 0;
        for (int v = 0; v < 20; ++v)
            n += stream.getChain(v)->isActive() ? 1 : 0;
        return n;
    };
    Event on;
    // Voices are numbered 0 to 19, so the range reaches only 4 to 19, which makes 16 active
    // chains. The end at 20 must not touch a chain beyond them.
    on.initChainActive(true).targetVoiceRange(4, 20, 0);
    stream.process(nullptr, nullptr, 8, std::vector<Event>{on}, false);
    EXPECT_EQ(activeVoices(), 16);
    EXPECT_FALSE(stream.getChain(3)->isActive());

    Event all;
    all.initChainActive(true).targetAllVoices(0);
    Event dropped;
    dropped.initChainActive(false); // chain -999
    // The untargeted event comes second: had it reached the voices, it would have switched them
    // off again and the count would not be 20.
    stream.process(nullptr, nullptr, 8, std::vector<Event>{all, dropped}, false);
    EXPECT_EQ(activeVoices(), 20);
}

TEST(AudioStreamTest, MissingChainsModulesAndTypesAreHarmless)
{
    AudioStream stream;
    // The id comes back even though the type is unknown and no module is created, so the return
    // value does not show success; getModule() does.
    EXPECT_EQ(stream.addModule(9999, kPostChain, 3), 3);
    EXPECT_EQ(stream.getModule(kPostChain, 3), nullptr);
    stream.addModule(kTypeMixer, 7, 3); // no voice chains
    stream.connect(kPreChain, 99, 0, kPostChain, 98, 0);
    stream.addModule(kTypeMixer, kPostChain, 4);
    stream.connect(kPreChain, 99, 0, kPostChain, 4, 40); // no such input
    stream.connect(kPreChain, 99, 0, kPostChain, 4, 0);  // no such source: reads silence
    stream.setOutputChannelCount(2);
    stream.mapOutput(0, 4, 0);
    stream.mapOutput(1, 77, 0); // no such module
    stream.mapOutput(5, 4, 0);  // no such channel
    stream.setOutputChannelEnabled(0, true);
    stream.setOutputChannelEnabled(1, true);
    stream.setSampleRate(48000.0f);
    stream.start();

    std::vector<float> a(32, 1.0f), b(32, 1.0f);
    float* outputs[] = {a.data(), b.data()};
    std::vector<Event> events;
    events.push_back(Event().initValue(1.0f).targetPostChain(200));
    events.push_back(Event().initValue(1.0f).targetVoice(3, 1));
    events.emplace_back(kTunerKind); // kind 0
    Event unknownTuner(kTunerKind);
    unknownTuner.intValue = 7;
    events.push_back(unknownTuner);
    stream.process(nullptr, outputs, 32, events, false);
    EXPECT_FLOAT_EQ(a[0], 0.0f);
    // Channel 1 is enabled but mapped to a missing module, so its buffer keeps the 1.0 it started
    // with, while channel 0 is overwritten with the mixer's silence.
    EXPECT_FLOAT_EQ(b[0], 1.0f);
    EXPECT_NE(stream.getTuner(), nullptr);
    EXPECT_EQ(stream.getModuleValue(kPostChain, 99), nullptr);
}

TEST(AudioStreamTest, AnInstanceOfAPrivateOutputReturnsOnlyItsOwnBuffer)
{
    // Output 0 of module 7 is private: the pre chain's instance has a buffer of its own, which
    // must outlive another instance of that output going, whether with the voice chains that a
    // new voice manager replaces or refused by a full chain. (Under the address sanitizer the
    // pre chain then writes to freed memory; without it, the buffers made afterwards may take
    // that memory and mix up the values.)
    struct Case
    {
        const char* name;
        bool refused;
    };
    for (const Case& c : {Case{"a second voice manager", false}, Case{"a full chain", true}})
    {
        SCOPED_TRACE(c.name);
        AudioStream stream;
        stream.keepOutputPrivate(7, 0);
        stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(2));
        stream.addModule(kTypeMixer, kPostChain, 200);
        stream.addModule(kTypeStatic, kPreChain, 7);
        stream.addModule(kTypeStatic, 0, 7);
        stream.addModule(kTypeStatic, 1, 7);
        if (c.refused)
        {
            // Id 200 is already there, so the loop adds the other 255 ids and fills the chain to
            // 256. That includes an id 7, whose output is private as well.
            for (int id = 0; id < 256; ++id)
                if (id != 200)
                    stream.addModule(kTypeStatic, kPostChain, id);
            const std::size_t before = stream.bufferCount();
            stream.addModule(kTypeStatic, kPostChain, 7); // the 257th: refused and destroyed
            ASSERT_EQ(stream.getChain(kPostChain)->moduleCount(), 256);
            EXPECT_EQ(stream.bufferCount(), before) << "it returned the one buffer it took";
        }
        else
        {
            const std::size_t before = stream.bufferCount();
            stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(2));
            // Replacing the manager destroys voices 0 and 1, each with its own instance of module
            // 7. The pre chain's instance must keep its buffer.
            EXPECT_EQ(stream.bufferCount(), before - 2) << "one buffer for each voice's instance";
        }

        // Each value its own bit: the sum shows which ones the mixer read.
        std::vector<Event> values{Event().initValue(1.0f).targetPreChain(7)};
        stream.connect(kPreChain, 7, 0, kPostChain, 200, 0);
        // Adds modules 9 to 12 with values 2, 4, 8 and 16. With module 7's 1 the sum is 31, and a
        // lost or repeated source would give another total. They must be created after the
        // instance above is gone, so that their buffers could reuse its memory.
        for (int k = 1; k <= 4; ++k)
        {
            stream.addModule(kTypeStatic, kPreChain, 8 + k);
            stream.connect(kPreChain, 8 + k, 0, kPostChain, 200, k);
            values.push_back(Event().initValue(static_cast<float>(1 << k)).targetPreChain(8 + k));
        }
        stream.setOutputChannelCount(1);
        stream.mapOutput(0, 200, 0);
        stream.setOutputChannelEnabled(0, true);
        stream.setSampleRate(48000.0f);
        stream.start();
        std::vector<float> out(16);
        float* outputs[] = {out.data()};
        stream.process(nullptr, outputs, 16, values, false);
        stream.process(nullptr, outputs, 16, {}, false);
        EXPECT_EQ(out[15], 31.0f);
    }
}

TEST(AudioStreamTest, ResetAndDeactivationReachEveryModule)
{
    RecorderStream s;
    s.process(16);
    // Only a request: the reset reaches the modules during the next process() call.
    s.stream.requestReset();
    s.process(16);
    EXPECT_EQ(s.log.resets, 1);

    // Unmapping the only output leaves the recorder with no consumer.
    s.stream.mapOutput(0, 99, 0);
    // The stream notices the lost consumer while processing. Deactivating also resets the module,
    // which takes resets from 1 to 2.
    s.process(16);
    EXPECT_EQ(s.log.resets, 2);
    EXPECT_EQ(s.log.deactivations, 1);
    EXPECT_FALSE(s.stream.getModule(kPostChain, 40)->isActive());
}

TEST(AudioStreamHandleTest, FacadeForwardsToOneSharedStream)
{
    AudioStreamHandle handle;
    EXPECT_EQ(AudioStreamHandle::getVersion(), "1.10.3");
    AudioStreamHandle copy = handle;
    // Tempos of zero or below are ignored and leave the default of 120. Setting through one handle
    // and reading through the other shows that copying a handle does not copy the stream.
    copy.setTempo(0.0f);
    EXPECT_FLOAT_EQ(handle.stream().getTransportState()->tempo, 120.0f);
    handle.setTempo(-10.0f);
    EXPECT_FLOAT_EQ(copy.stream().getTransportState()->tempo, 120.0f);
    handle.setTempo(90.0f);
    EXPECT_FLOAT_EQ(copy.stream().getTransportState()->tempo, 90.0f);
    EXPECT_EQ(&handle.stream(), &copy.stream());
    handle.start();
    EXPECT_EQ(AudioStreamHandle::getVersion(), "1.10.3");
    EXPECT_EQ(handle.getActiveVoiceCount(), 0);
}

} // namespace
} // namespace norl
