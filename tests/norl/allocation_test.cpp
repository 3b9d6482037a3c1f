// Rendering must not touch the heap. This executable counts the heap calls
// made while a block renders (tests/support/counting_allocator).
#include "module_harness.h"
#include "norl/module/norl_module_types.h"
#include "norl/voice/norl_audiostream.h"

#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

#include <new>

namespace norl
{
namespace
{

using velmora::test::allocationsDuring;

// Storing the pointer in a volatile object is a visible effect, which keeps the compiler from
// removing the allocation and its release as a useless pair.
void* volatile sink = nullptr;

// Proves that the counter works in this executable; without it, the zero counts expected elsewhere
// could come from a counter that sees nothing. The result is 1, so the release is not counted.
TEST(AllocationTest, TheCounterSeesAnAllocation)
{
    EXPECT_EQ(allocationsDuring(
                  []
                  {
                      sink = ::operator new(16);
                      ::operator delete(sink);
                  }),
              1);
}

TEST(AllocationTest, RenderingWithEventsResortsAndVoiceSwitchesAllocatesNothing)
{
    constexpr int kVoices = 4;
    AudioStream stream;
    stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(kVoices));
    // The chains are linked before modules are added, because the modules below are added to chain
    // 0 only, while the later loop connects module 11 of each voice chain.
    for (int v = 1; v < kVoices; ++v)
        stream.linkChains(0, v);
    stream.addModule(kTypeBuffer, kPreChain, 1);
    stream.addModule(kTypeStatic, 0, 10);
    stream.addModule(kTypeMixer, 0, 11);
    stream.connect(kPreChain, 1, 0, 0, 11, 0);
    stream.connect(0, 10, 0, 0, 11, 1);
    stream.keepOutputPrivate(11, 0);
    stream.addModule(kTypeMixer, kPostChain, 20);
    for (int v = 0; v < kVoices; ++v)
        stream.connect(v, 11, 0, kPostChain, 20, v);
    stream.setInputChannelCount(1);
    stream.mapInput(0, 1, 0);
    stream.setInputChannelEnabled(0, true);
    stream.setOutputChannelCount(1);
    stream.mapOutput(0, 20, 0);
    stream.setOutputChannelEnabled(0, true);
    stream.setSampleRate(48000.0f);
    stream.start();

    std::vector<float> in(1024, 0.25f), out(1024);
    const float* inputs[] = {in.data()};
    float* outputs[] = {out.data()};
    std::vector<Event> events;
    events.reserve(64);
    // Runs outside the counter, so whatever is set up on the first block does not count against
    // the rounds that follow.
    stream.process(inputs, outputs, 512, events, false); // first activation and sort

    for (int round = 0; round < 50; ++round)
    {
        events.clear();
        // The events are deliberately not in order of time (3, 700, 100, 5), and together they
        // change values, the sort order, the connections and the active chains within one
        // 1024-frame block.
        events.push_back(
            Event().initChainActive(round % 2 == 0).targetVoice(round % kVoices, 0).setTime(3));
        events.push_back(
            Event().initValue(0.1f * static_cast<float>(round)).targetAllVoices(10).setTime(700));
        events.push_back(Event().initResort().setTime(100));
        events.push_back(Event().initValue(0.5f).targetVoice(1, 10).setTime(5));
        Event reconnect;
        // On odd rounds the source is kNoChain, which stands for no connection.
        reconnect.initReconnect(round % 2 == 0 ? kPreChain : kNoChain, 1, 0, 0);
        reconnect.targetVoice(round % kVoices, 11);
        events.push_back(reconnect);
        // Only process() runs inside the counter. Building the event list stays outside, since its
        // own storage is not what is being tested.
        EXPECT_EQ(allocationsDuring([&] { stream.process(inputs, outputs, 1024, events, false); }),
                  0)
            << "round " << round;
    }
}

} // namespace
} // namespace norl

namespace norl::test
{
namespace
{

// Runs the built-in module types in turn through the same steps: set up and warm up uncounted,
// then render with a broad mix of events while counting.
TEST(AllocationTest, EveryUnitGeneratorRendersWithoutTheHeap)
{
    for (int type = 0; type < kBuiltInModuleTypeCount; ++type)
    {
        if (type == kTypeDbgDump)
            continue; // writes a file: a diagnostic, never in a product's patch
        SCOPED_TRACE("type " + std::to_string(type));
        ModuleHarness::Options options;
        options.inVoiceChain = true;
        ModuleHarness h(type, options);
        const std::int32_t maximum[2] = {0, 120};
        h.stream().sendData(h.chain(), ModuleHarness::kModuleId, maximum);
        h.stream().setSampleRate(44100.0f);
        // Alternates moving and constant inputs, so that modules with several inputs meet both
        // kinds of signal at once.
        for (int i = 0; i < h.module().inputCount(); ++i)
            h.feed(i, {0.1f, 0.7f, -0.3f, 0.2f}, i % 2 == 0 ? Mark::varying : Mark::constant);
        h.render(512, 128); // warm up: first activation and sort

        // One host channel per output of the module (at most five).
        std::vector<std::vector<float>> channels(8, std::vector<float>(1024));
        float* outputs[8];
        for (std::size_t c = 0; c < channels.size(); ++c)
            outputs[c] = channels[c].data();
        std::vector<Event> events;
        events.reserve(64);
        // Sends each event code in this range to the module, whether or not that type makes use of
        // it. Both the float and the integer value are filled in, as the codes differ in which one
        // they read.
        for (std::int32_t code = kVoiceFinishes; code <= kDumpMode; ++code)
        {
            Event e(code);
            e.chain = kVoiceRange;
            e.rangeEnd = 1;
            e.moduleId = ModuleHarness::kModuleId;
            // Spreads the events over the block and keeps them inside its 1024 frames: code 12
            // lands on frame 444, and code 28 wraps round from 1036 to 36.
            e.time = (code * 37) % 1000;
            e.floatValue = 0.5f;
            e.intValue = 1;
            events.push_back(e);
        }
        events.push_back(Event().initResort().setTime(300));
        // The chain goes off at 600 and on again at 700, so stopping and restarting both happen
        // while the heap is watched.
        events.push_back(Event().initChainActive(false).targetVoice(0, 0).setTime(600));
        events.push_back(Event().initChainActive(true).targetVoice(0, 0).setTime(700));
        EXPECT_EQ(allocationsDuring(
                      [&]
                      {
                          h.stream().process(nullptr, outputs, 1024, events, false);
                          // A second block without events counts what the module does in the state
                          // the events have left it in.
                          h.stream().process(nullptr, outputs, 1024, {}, false);
                      }),
                  0);
    }
}

} // namespace
} // namespace norl::test
