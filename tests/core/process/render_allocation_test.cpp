// Parameter changes and rendering must not touch the heap nor start threads: they run on the
// audio thread. This executable counts the heap calls and the thread starts made meanwhile
// (tests/support/counting_allocator, tests/support/counting_threads).
#include "core/plugin_core.h"
#include "process_rig.h"

#include "tests/support/counting_allocator.h"
#include "tests/support/counting_threads.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <new>
#include <random>
#include <thread>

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

// The processor's blocks under every kind of MIDI load, with all seven parameters automated
// every block, a controller bound by MIDI learn and the program loader running.
TEST(RenderAllocationTest, TheProcessorsBlocksAllocateAndStartNoThreadUnderMidiFloods)
{
    const test::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    PluginCore core;
    core.setPlayConfigDetails(2, 2, 48000.0, 512);
    core.prepareToPlay(48000.0, 512);
    core.getMidiControllerMap()->assign({kLearnedController, 1}, PluginProcess::kMix);
    // Two presets of the user's library, so that the test needs no factory bank.
    const juce::String program = core.getPresetManagerModel()->getProgramXmlText(false);
    core.savePreset("[User]/Warm.xml", program, "Warm", "", "", "");
    core.savePreset("[User]/Tight.xml", program, "Tight", "", "", "");
    MidiProgramTable table;
    table.set(5, {"Warm", "[User]/Warm.xml"});
    table.set(6, {"Tight", "[User]/Tight.xml"});
    core.getPresetManagerModel()->setMidiProgramTable(table);
    core.notifyLoaderThread(); // the message thread starts it; the audio thread only asks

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

} // namespace
} // namespace velmora::test
