// Parameter changes and rendering must not touch the heap: they run on the audio thread. This
// executable counts the heap calls made meanwhile (tests/support/counting_allocator).
#include "core/plugin_core.h"
#include "process_rig.h"

#include "tests/support/counting_allocator.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <new>
#include <random>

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

} // namespace
} // namespace velmora::test
