// Parameter changes and rendering must not touch the heap nor start threads: they run on the
// audio thread. This executable counts the heap calls and the thread starts made meanwhile
// (tests/support/counting_allocator, tests/support/counting_threads).
#include "core/plugin_core.h"
#include "process_rig.h"

#include "tests/support/counting_allocator.h"
#include "tests/support/counting_threads.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <latch>
#include <new>
#include <random>
#include <thread>
#include <vector>

namespace velmora::test
{
namespace
{

void* volatile sink = nullptr;

TEST(RenderAllocationTest, TheCounterSeesAnAllocation)
{
    EXPECT_EQ(allocationsDuring(
                  []
                  {
                      sink = ::operator new(16);
                      ::operator delete(sink);
                  }),
              1);
}

TEST(RenderAllocationTest, TheCounterSeesAThreadStart)
{
    EXPECT_EQ(threadStartsDuring([] { std::thread([] {}).join(); }), 1);
    EXPECT_EQ(threadStartsDuring([] {}), 0);
}

TEST(RenderAllocationTest, ParameterChangesAndBlocksOfAnySizeAllocateNothing)
{
    ProcessRig rig;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-0.5f, 0.5f);
    auto fill = [&](int frames)
    {
        for (auto& channel : rig.io)
            for (int i = 0; i < frames; ++i)
                channel[static_cast<std::size_t>(i)] = value(random);
    };
    fill(256);
    rig.processBlock(256); // the first block works out the graph

    constexpr int kSizes[] = {1, 7, 64, 256, 1000, 4096, 8192, 255};
    for (int round = 0; round < 48; ++round)
    {
        if (round == 16)
            rig.prepare(44100.0f, 1, 2); // a new rate and layout, under the callback lock
        if (round == 32)
            rig.prepare(96000.0f, 2, 2);
        const int frames = kSizes[round % 8];
        fill(frames);
        const float x = static_cast<float>(round % 5);
        EXPECT_EQ(allocationsDuring(
                      [&]
                      {
                          rig.set(PluginProcess::kVoices, x, frames / 2);
                          rig.set(PluginProcess::kDetune, 0.15f + 0.3f * x);
                          rig.set(PluginProcess::kStereo, 2.0f * x);
                          rig.set(PluginProcess::kMix, 0.2f * x);
                          rig.set(PluginProcess::kVolume, 0.1f + 0.4f * x);
                          rig.set(PluginProcess::kHighpass, -1.0f + 0.2f * x);
                          rig.set(PluginProcess::kLowpass, 1.25f - 0.2f * x);
                          rig.processBlock(frames);
                      }),
                  0)
            << "round " << round << ", " << frames << " frames";
    }
}

// The processor's whole block: transport, MIDI with the pedal, host automation and the engine.
TEST(RenderAllocationTest, TheProcessorsBlocksAllocateNothing)
{
    const test::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    PluginCore core;
    core.setPlayConfigDetails(2, 2, 48000.0, 1024);
    core.prepareToPlay(48000.0, 1024);
    juce::AudioBuffer<float> buffer(2, 1024);
    juce::MidiBuffer midi;
    midi.ensureSize(1024);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    auto& parameters = core.getParameters();

    for (int round = 0; round < 40; ++round)
    {
        const int frames = 1 + (round * 97) % 1024;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample(c, i, value(random) - 0.5f);
        midi.clear();
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, round % 2 == 0 ? 127 : 0), 0);
        midi.addEvent(juce::MidiMessage::noteOn(1, 60 + round % 12, 0.5f), frames / 3);
        midi.addEvent(juce::MidiMessage::noteOff(1, 60 + round % 12), frames / 2);
        midi.addEvent(juce::MidiMessage::pitchWheel(2, 100 * round), frames - 1);
        EXPECT_EQ(allocationsDuring(
                      [&]
                      {
                          for (auto* parameter : parameters)
                              parameter->setValue(value(random));
                          juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), 2,
                                                        frames);
                          core.processBlock(view, midi);
                      }),
                  0)
            << "round " << round << ", " << frames << " frames";
    }
}

/// The MIDI of one block of a scene; `round` counts the scene's blocks.
using SceneMidi = void (*)(juce::MidiBuffer& midi, int frames, int round);

constexpr int kLearnedController = 20;

struct Scene
{
    const char* name;
    SceneMidi midi;
    /// Whether the scene's blocks wait for the program loads that they requested.
    bool loadsPrograms = false;
};

// Host automation alone, every block.
void noMidi(juce::MidiBuffer&, int, int) {}

// Every frame moves the learned controller and three others.
void controllerFlood(juce::MidiBuffer& midi, int frames, int round)
{
    for (int i = 0; i < frames; ++i)
        for (const int controller : {kLearnedController, 1, 7, 74})
            midi.addEvent(juce::MidiMessage::controllerEvent(
                              1 + i % 16, controller, (i * 5 + round * 11 + controller) % 128),
                          i);
}

// The pedal stays down while notes come and go, 128 a block: the held note-offs pass the
// router's capacity, and the pedal's release lets them all go in one block.
void heldPedal(juce::MidiBuffer& midi, int frames, int round)
{
    if (round == 0)
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 127), 0);
    for (int k = 0; k < 128; ++k)
    {
        const int at = k * (frames - 1) / 128;
        const int note = (k + round * 3) % 128;
        midi.addEvent(juce::MidiMessage::noteOn(1 + k % 16, note, 0.7f), at);
        midi.addEvent(juce::MidiMessage::noteOff(1 + k % 16, note), at);
    }
    if (round == 23)
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 0), frames - 1);
}

// A program change to an assigned entry every other block; the block after it finds the
// loader busy.
void programChanges(juce::MidiBuffer& midi, int, int round)
{
    if (round % 2 == 0)
        midi.addEvent(juce::MidiMessage::programChange(1, 5 + round / 2 % 2), 0);
}

/// A controller bound to "Mix" by MIDI learn, and MIDI program changes 5 and 6 assigned to two
/// presets of the user's library (so that no factory bank is needed); the loader runs.
void bindControllerAndPrograms(PluginCore& core)
{
    core.getMidiControllerMap()->assign({kLearnedController, 1}, PluginProcess::kMix);
    const juce::String program = core.getPresetManagerModel()->getProgramXmlText(false);
    core.savePreset("[User]/Warm.xml", program, "Warm", "", "", "");
    core.savePreset("[User]/Tight.xml", program, "Tight", "", "", "");
    MidiProgramTable table;
    table.set(5, {"Warm", "[User]/Warm.xml"});
    table.set(6, {"Tight", "[User]/Tight.xml"});
    core.getPresetManagerModel()->setMidiProgramTable(table);
    core.notifyLoaderThread(); // the message thread starts it; the audio thread only asks
}

// The processor's blocks under every kind of MIDI load, with all seven parameters automated
// every block, a controller bound by MIDI learn and the program loader running.
TEST(RenderAllocationTest, TheProcessorsBlocksAllocateAndStartNoThreadUnderMidiFloods)
{
    const test::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    PluginCore core;
    core.setPlayConfigDetails(2, 2, 48000.0, 512);
    core.prepareToPlay(48000.0, 512);
    bindControllerAndPrograms(core);

    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize(512 * 4 * 3 + 1024);
    std::mt19937 random(8);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    auto& parameters = core.getParameters();
    auto block = [&]
    {
        for (auto* parameter : parameters)
            parameter->setValue(value(random));
        core.processBlock(buffer, midi);
    };
    block(); // the first block works out the graph

    const Scene scenes[] = {{"automation", noMidi},
                            {"controller flood", controllerFlood},
                            {"held pedal", heldPedal},
                            {"program changes", programChanges, true}};
    int loads = 0;
    for (const Scene& scene : scenes)
        for (int round = 0; round < 24; ++round)
        {
            const int frames = round % 3 == 2 ? 97 : 512;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < frames; ++i)
                    buffer.setSample(c, i, value(random) - 0.5f);
            midi.clear();
            scene.midi(midi, frames, round);
            juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), 2, frames);
            int allocations = 0;
            const int threads = threadStartsDuring(
                [&]
                {
                    allocations = allocationsDuring(
                        [&]
                        {
                            for (auto* parameter : parameters)
                                parameter->setValue(value(random));
                            core.processBlock(view, midi);
                        });
                });
            EXPECT_EQ(allocations, 0) << scene.name << ", block " << round;
            EXPECT_EQ(threads, 0) << scene.name << ", block " << round;
            if (scene.midi == controllerFlood)
            {
                // The learned controller's last value of the block wins over the automation.
                const int last = ((frames - 1) * 5 + round * 11 + kLearnedController) % 128;
                EXPECT_FLOAT_EQ(core.getValue(PluginProcess::kMix),
                                static_cast<float>(last) / 127.0f)
                    << "block " << round;
            }
            if (scene.loadsPrograms && round % 2 == 1)
            {
                // The load requested two blocks ago runs on the message thread, here.
                const juce::String wanted = round / 2 % 2 == 0 ? "Warm" : "Tight";
                for (int i = 0; i < 1000 && core.getProgramName(0) != wanted; ++i)
                    juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
                loads += core.getProgramName(0) == wanted ? 1 : 0;
            }
        }
    EXPECT_EQ(loads, 12) << "every program change loaded its preset";
}

// Notes come and go, 16 a block, with the pedal down for half of every 64 blocks.
void notesAndPedal(juce::MidiBuffer& midi, int frames, int round)
{
    if (round % 32 == 0)
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, round % 64 == 0 ? 127 : 0), 0);
    for (int k = 0; k < 16; ++k)
    {
        const int at = k * (frames - 1) / 16;
        midi.addEvent(juce::MidiMessage::noteOn(1 + k, (k * 7 + round) % 128, 0.7f), at);
        midi.addEvent(juce::MidiMessage::noteOff(1 + k, (k * 7 + round + 64) % 128), at);
    }
}

// A program load that cannot end for thousands of blocks: the message thread, where every
// load runs, is held on a latch while MIDI program changes keep coming faster than loads end,
// the host automates every parameter in every block of 64 frames, and controllers and notes
// flood in. The audio thread drains the event queue in each of those blocks and must not touch
// the heap once, nor when the loads finally run beside its blocks and it renders again. The
// blocks' times are reported (worst and first rendered after the loads, against the median of
// the rendered ones); speed is the benchmark's to judge, so they are not checked.
TEST(RenderAllocationTest, BlocksAllocateNothingWhileAProgramLoadIsHeldUpForThousandsOfBlocks)
{
    const test::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    constexpr int kFrames = 64;
    constexpr int kHeldBlocks = 6000;
    constexpr int kProgramChangeEvery = 16;
    constexpr int kRenderedAfter = 400;
    PluginCore core;
    core.setPlayConfigDetails(2, 2, 48000.0, kFrames);
    core.prepareToPlay(48000.0, kFrames);
    bindControllerAndPrograms(core);

    std::latch held(1);
    std::atomic<bool> finished{false};
    int heapCalls = 0;
    int threadStarts = 0;
    int silentWhileHeld = 0;
    int lastProgram = -1;
    std::vector<double> renderedMicros; // blocks that rendered, before the hold and after it
    std::vector<double> allMicros;
    double worstMicros = 0.0;
    double firstAfterMicros = -1.0;
    renderedMicros.reserve(kRenderedAfter + kProgramChangeEvery);
    allMicros.reserve(4 * kHeldBlocks);

    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, kFrames);
            juce::AudioBuffer<float> input(2, kFrames);
            juce::MidiBuffer midi;
            midi.ensureSize(16384);
            std::mt19937 random(21);
            std::uniform_real_distribution<float> value(0.0f, 1.0f);
            auto& parameters = core.getParameters();
            // One block as a host gives it, under the callback lock; whether it rendered.
            auto block = [&](int round, bool programChange)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < kFrames; ++i)
                        input.setSample(c, i, value(random) - 0.5f);
                for (int c = 0; c < 2; ++c)
                    buffer.copyFrom(c, 0, input, c, 0, kFrames);
                midi.clear();
                controllerFlood(midi, kFrames, round);
                notesAndPedal(midi, kFrames, round);
                if (programChange)
                {
                    lastProgram = 5 + round / kProgramChangeEvery % 2;
                    midi.addEvent(juce::MidiMessage::programChange(1, lastProgram), 0);
                }
                const auto start = std::chrono::steady_clock::now();
                threadStarts += threadStartsDuring(
                    [&]
                    {
                        heapCalls += allocationsDuring(
                            [&]
                            {
                                for (auto* parameter : parameters)
                                    parameter->setValue(value(random));
                                const juce::ScopedLock lock(core.getCallbackLock());
                                core.processBlock(buffer, midi);
                            });
                    });
                const std::chrono::duration<double, std::micro> took =
                    std::chrono::steady_clock::now() - start;
                worstMicros = std::max(worstMicros, took.count());
                bool rendered = false;
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < kFrames; ++i)
                        rendered = rendered || buffer.getSample(c, i) != input.getSample(c, i);
                if (rendered && renderedMicros.size() < renderedMicros.capacity())
                    renderedMicros.push_back(took.count());
                if (allMicros.size() < allMicros.capacity())
                    allMicros.push_back(took.count());
                return std::pair{rendered, took.count()};
            };

            int round = 0;
            for (; round < kHeldBlocks; ++round)
            {
                const bool change = round % kProgramChangeEvery == kProgramChangeEvery / 2;
                const bool rendered = block(round, change).first;
                silentWhileHeld += round > kProgramChangeEvery / 2 && !rendered ? 1 : 0;
            }
            held.count_down(); // the loads may run now, beside the blocks
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (int after = 0; after < kRenderedAfter && std::chrono::steady_clock::now() < until;
                 ++round)
            {
                const auto [rendered, micros] = block(round, false);
                if (rendered && after++ == 0)
                    firstAfterMicros = micros;
            }
            finished = true;
        });
    held.wait(); // the message thread is busy elsewhere while the blocks run
    while (!finished)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    audio.join();

    EXPECT_EQ(heapCalls, 0) << "heap calls on the audio thread";
    EXPECT_EQ(threadStarts, 0);
    EXPECT_EQ(silentWhileHeld, kHeldBlocks - kProgramChangeEvery / 2 - 1)
        << "every block from the first program change on waited for the held load";
    ASSERT_GE(firstAfterMicros, 0.0) << "the loads ended and the blocks rendered again";
    EXPECT_EQ(core.getProgramName(0), lastProgram == 5 ? "Warm" : "Tight")
        << "the last program change was loaded";

    auto medianOf = [](std::vector<double> times)
    {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    const double median = medianOf(renderedMicros);
    std::printf("[ measure  ] %d blocks of %d frames held, %d heap calls; median block %.1f us, "
                "median rendered block %.1f us; first block after the loads %.1f us (%.1f x the "
                "rendered median); worst block %.1f us (%.1f x)\n",
                kHeldBlocks, kFrames, heapCalls, medianOf(allMicros), median, firstAfterMicros,
                firstAfterMicros / median, worstMicros, worstMicros / median);
}

} // namespace
} // namespace velmora::test
