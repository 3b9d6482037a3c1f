// What a block of the processor costs at each "Voices" step, after switching voices off, and
// what one stereo juce::dsp::Chorus costs on the same blocks, as the unit to compare with.
//
//   build/release/bench/velmora_bench
#include "core/plugin_core.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <random>

namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

void fillNoise(juce::AudioBuffer<float>& buffer, std::minstd_rand& random)
{
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample(c, i, uniform(random));
}

struct Rig
{
    Rig()
    {
        core.setPlayConfigDetails(2, 2, kRate, kBlock);
        core.prepareToPlay(kRate, kBlock);
        core.handleCommand(1003, 0); // a new program: every parameter at its default
    }

    void setVoicesStep(int step)
    {
        core.getParameters()[2]->setValue(static_cast<float>(step) / 4.0f);
    }

    void run(double seconds)
    {
        for (int n = 0; n < static_cast<int>(seconds * kRate / kBlock); ++n)
            block();
    }

    void block()
    {
        fillNoise(buffer, random);
        core.processBlock(buffer, midi);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    velmora::PluginCore core;
    juce::AudioBuffer<float> buffer{2, kBlock};
    juce::MidiBuffer midi;
    std::minstd_rand random{1};
};

void report(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kBlock),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// 4, 8, 12, 16 or 20 voices, once every fade has ended.
void processorBlock(benchmark::State& state)
{
    Rig rig;
    rig.setVoicesStep(static_cast<int>(state.range(0)));
    rig.run(0.5);
    for (auto _ : state)
        rig.block();
    report(state);
}
BENCHMARK(processorBlock)->DenseRange(0, 4)->ArgName("voices_step");

/// 20 voices switched back to 4: the released voices should cost nothing.
void processorBlockAfterSwitchingOff(benchmark::State& state)
{
    Rig rig;
    rig.setVoicesStep(4);
    rig.run(0.5);
    rig.setVoicesStep(0);
    rig.run(0.2); // the fade-out lasts 35 ms
    for (auto _ : state)
        rig.block();
    report(state);
}
BENCHMARK(processorBlockAfterSwitchingOff);

/// The unit: one stereo chorus of JUCE's on the same blocks.
void chorusBlock(benchmark::State& state)
{
    juce::dsp::Chorus<float> chorus;
    chorus.prepare({kRate, static_cast<juce::uint32>(kBlock), 2});
    juce::AudioBuffer<float> buffer(2, kBlock);
    std::minstd_rand random(1);
    for (auto _ : state)
    {
        fillNoise(buffer, random);
        juce::dsp::AudioBlock<float> block(buffer);
        chorus.process(juce::dsp::ProcessContextReplacing<float>(block));
    }
    report(state);
}
BENCHMARK(chorusBlock);

/// The noise alone, to subtract from the others.
void noiseOnly(benchmark::State& state)
{
    juce::AudioBuffer<float> buffer(2, kBlock);
    std::minstd_rand random(1);
    for (auto _ : state)
    {
        fillNoise(buffer, random);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    report(state);
}
BENCHMARK(noiseOnly);

} // namespace

BENCHMARK_MAIN();
