// What a block of the processor costs, in units of one stereo juce::dsp::Chorus at its defaults
// on the same blocks of the same noise, in one run; then what each instance after the first adds
// to the process's memory and how long it takes to construct and prepare. After the run a table
// gives each case's CPU time per block (mean, and the spread over the repetitions) and its ratio,
// and a second one the time per frame in blocks of 256, 64 and 32 against blocks of 256: what a
// block costs beyond its frames.
//
//   build/release/bench/velmora_bench [Google Benchmark options]
#include "core/plugin_core.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr double kRate = 48000.0;
constexpr int kRepetitions = 5;
constexpr int kVoicesParameter = 2;
/// "Voices" has five steps, 4 to 20 voices.
constexpr int kVoicesSteps = 4;

int voicesOfStep(int step)
{
    return 4 + 4 * step;
}

/// One second of stereo noise in [-0.5, 0.5), which blocks are copied from in turn, so that
/// every case pays the same small cost for its input.
class NoiseSource
{
public:
    NoiseSource()
    {
        std::minstd_rand random(1);
        std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
        for (int c = 0; c < noise_.getNumChannels(); ++c)
            for (int i = 0; i < noise_.getNumSamples(); ++i)
                noise_.setSample(c, i, uniform(random));
    }

    /// Fills the whole buffer, which holds at most two channels.
    void fill(juce::AudioBuffer<float>& buffer)
    {
        const int frames = buffer.getNumSamples();
        if (at_ + frames > noise_.getNumSamples())
            at_ = 0;
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.copyFrom(c, 0, noise_, c, at_, frames);
        at_ += frames;
    }

private:
    juce::AudioBuffer<float> noise_{2, static_cast<int>(kRate)};
    int at_ = 0;
};

/// A prepared stereo processor on a new program (every parameter at its default).
struct Rig
{
    Rig(int voicesStep, int blockFrames) : block(blockFrames)
    {
        core.setPlayConfigDetails(2, 2, kRate, blockFrames);
        core.prepareToPlay(kRate, blockFrames);
        core.handleCommand(1003, 0); // a new program
        setVoicesStep(voicesStep);
    }

    void setVoicesStep(int step)
    {
        core.getParameters()[kVoicesParameter]->setValue(static_cast<float>(step) / kVoicesSteps);
    }

    /// Renders `seconds` of noise, or of silence.
    void run(double seconds, bool silent = false)
    {
        for (int n = 0; n < static_cast<int>(seconds * kRate / block); ++n)
        {
            if (silent)
                buffer.clear();
            else
                noise.fill(buffer);
            core.processBlock(buffer, midi);
        }
    }

    velmora::PluginCore core;
    int block;
    juce::AudioBuffer<float> buffer{2, block};
    juce::MidiBuffer midi;
    NoiseSource noise;
};

// The timed loops stay functions of their own, so that a profiler can count them apart from
// the set-up: valgrind --tool=callgrind --toggle-collect='*timedBlocks*' velmora_bench ...

[[gnu::noinline]] void timedBlocks(benchmark::State& state, Rig& rig, bool silent = false)
{
    for (auto _ : state)
    {
        if (silent)
            rig.buffer.clear();
        else
            rig.noise.fill(rig.buffer);
        rig.core.processBlock(rig.buffer, rig.midi);
    }
}

/// args: voices step, block frames. Timed once every fade has ended.
void processor(benchmark::State& state)
{
    Rig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    rig.run(0.5);
    timedBlocks(state, rig);
}

/// 20 voices after ten seconds of silence, timed on silence: what the filters' and delay lines'
/// decay into tiny numbers may cost. arg: block frames.
void processorInSilence(benchmark::State& state)
{
    Rig rig(kVoicesSteps, static_cast<int>(state.range(0)));
    rig.run(0.5);
    rig.run(10.0, true);
    timedBlocks(state, rig, true);
}

[[gnu::noinline]] void timedBlocksAutomated(benchmark::State& state, Rig& rig)
{
    std::vector<juce::AudioProcessorParameter*> continuous;
    for (int i = 0; i < rig.core.getParameters().size(); ++i)
        if (i != kVoicesParameter)
            continuous.push_back(rig.core.getParameters()[i]);
    double phase = 0.0;
    for (auto _ : state)
    {
        // Slow sweeps across each range, a different phase for each parameter.
        phase += 0.01;
        for (std::size_t i = 0; i < continuous.size(); ++i)
            continuous[i]->setValue(static_cast<float>(
                0.5 + 0.45 * std::sin(phase + static_cast<double>(i) * std::numbers::pi / 3.0)));
        rig.noise.fill(rig.buffer);
        rig.core.processBlock(rig.buffer, rig.midi);
    }
}

/// 20 voices, every continuous parameter set to a new value before every block, as a host
/// that plays automation does.
void processorAutomated(benchmark::State& state)
{
    Rig rig(kVoicesSteps, 256);
    rig.run(0.5);
    timedBlocksAutomated(state, rig);
}

/// 20 voices switched back to 4: the released voices should cost nothing.
void processorAfterSwitchingOff(benchmark::State& state)
{
    Rig rig(kVoicesSteps, 256);
    rig.run(0.5);
    rig.setVoicesStep(0);
    rig.run(0.2); // the fade-out lasts 35 ms
    timedBlocks(state, rig);
}

/// The unit: one stereo chorus of JUCE's at its defaults on the same blocks. arg: block frames.
void chorus(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    juce::dsp::Chorus<float> effect;
    effect.prepare({kRate, static_cast<juce::uint32>(frames), 2});
    juce::AudioBuffer<float> buffer(2, frames);
    NoiseSource noise;
    for (auto _ : state)
    {
        noise.fill(buffer);
        juce::dsp::AudioBlock<float> block(buffer);
        effect.process(juce::dsp::ProcessContextReplacing<float>(block));
    }
}

/// Keeps every repetition's CPU time per iteration, in microseconds, by benchmark name.
class CollectingReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[nameOf(run)].push_back(run.GetAdjustedCPUTime());
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, std::vector<double>> times;

private:
    /// "chorus/block:32": the name without its repetitions.
    static std::string nameOf(const Run& run)
    {
        const auto& name = run.run_name;
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }
};

struct Spread
{
    double mean = 0.0;
    double low = 0.0;
    double high = 0.0;
};

Spread spreadOf(const std::vector<double>& values)
{
    Spread s;
    if (values.empty())
        return s;
    for (double v : values)
        s.mean += v;
    s.mean /= static_cast<double>(values.size());
    s.low = *std::min_element(values.begin(), values.end());
    s.high = *std::max_element(values.begin(), values.end());
    return s;
}

/// Resident memory of this process in bytes.
double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    double total = 0.0;
    double resident = 0.0;
    statm >> total >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

struct InstanceCost
{
    double megabytesEach = 0.0;
    Spread readyMs;
};

/// With one instance alive, what each of ten more adds to the resident memory once
/// constructed and prepared, and how long each takes to construct and prepare.
InstanceCost measureInstances()
{
    constexpr int kMore = 10;
    auto makePrepared = []
    {
        auto core = std::make_unique<velmora::PluginCore>();
        core->setPlayConfigDetails(2, 2, kRate, 256);
        core->prepareToPlay(kRate, 256);
        return core;
    };
    auto first = makePrepared();
    std::vector<std::unique_ptr<velmora::PluginCore>> more;
    std::vector<double> ms;
    const double before = residentBytes();
    for (int n = 0; n < kMore; ++n)
    {
        const auto start = std::chrono::steady_clock::now();
        more.push_back(makePrepared());
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        ms.push_back(took.count());
    }
    const double after = residentBytes();
    return {(after - before) / kMore / (1024.0 * 1024.0), spreadOf(ms)};
}

void registerBenchmarks()
{
    auto add = [](const char* name, auto function)
    {
        return benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.2)
            ->Repetitions(kRepetitions);
    };
    add("processor", processor)
        ->ArgNames({"voices_step", "block"})
        ->Args({4, 256})
        ->Args({0, 256})
        ->Args({1, 256})
        ->Args({2, 256})
        ->Args({3, 256})
        ->Args({4, 64})
        ->Args({4, 32})
        ->Args({0, 64})
        ->Args({0, 32});
    add("processor_in_silence", processorInSilence)->ArgName("block")->Arg(256)->Arg(64)->Arg(32);
    add("processor_automated", processorAutomated);
    add("processor_after_switching_off", processorAfterSwitchingOff);
    add("chorus", chorus)->ArgName("block")->Arg(256)->Arg(64)->Arg(32);
}

void printTable(const CollectingReporter& reporter, const InstanceCost& instances)
{
    auto timeOf = [&](const std::string& name)
    {
        const auto found = reporter.times.find(name);
        return found == reporter.times.end() ? Spread{} : spreadOf(found->second);
    };
    auto noiseOf = [&](int step, int block)
    {
        return timeOf("processor/voices_step:" + std::to_string(step) +
                      "/block:" + std::to_string(block));
    };
    auto chorusOf = [&](int block) { return timeOf("chorus/block:" + std::to_string(block)); };
    constexpr int kBlocks[] = {256, 64, 32};

    std::printf("\nCPU time per block, mean (lowest .. highest of %d repetitions), and the mean's "
                "ratio to the reference\n",
                kRepetitions);
    std::printf("%-46s %26s %8s  %s\n", "case", "us per block", "ratio", "reference");
    auto row = [](const std::string& label, const Spread& s, const Spread& unit,
                  const std::string& unitName)
    {
        char time[64];
        std::snprintf(time, sizeof time, "%.2f (%.2f .. %.2f)", s.mean, s.low, s.high);
        std::printf("%-46s %26s %8.2f  %s\n", label.c_str(), time,
                    unit.mean > 0.0 ? s.mean / unit.mean : 0.0, unitName.c_str());
    };
    auto blocks = [](int block) { return "blocks of " + std::to_string(block); };
    for (int step = kVoicesSteps; step >= 0; --step)
        row(std::to_string(voicesOfStep(step)) + " voices, " + blocks(256), noiseOf(step, 256),
            chorusOf(256), "Chorus, " + blocks(256));
    for (const int block : {64, 32})
        for (const int step : {kVoicesSteps, 0})
            row(std::to_string(voicesOfStep(step)) + " voices, " + blocks(block),
                noiseOf(step, block), chorusOf(block), "Chorus, " + blocks(block));
    row("20 voices, automated every block", timeOf("processor_automated"), chorusOf(256),
        "Chorus, " + blocks(256));
    row("20 switched to 4 voices, blocks of 256", timeOf("processor_after_switching_off"),
        chorusOf(256), "Chorus, " + blocks(256));
    for (const int block : kBlocks)
        row("20 voices, 10 s into silence, " + blocks(block),
            timeOf("processor_in_silence/block:" + std::to_string(block)),
            noiseOf(kVoicesSteps, block), "20 voices on noise, " + blocks(block));
    for (const int block : kBlocks)
        row("Chorus, " + blocks(block), chorusOf(block), chorusOf(block), "itself");

    // What a block costs beyond its frames: a frame in short blocks against one in blocks of
    // 256, from the same means.
    std::printf("\nCPU time per frame, from the means, and its ratio to a frame in blocks of "
                "256\n");
    std::printf("%-46s %26s %8s\n", "case", "ns per frame", "ratio");
    auto perFrame = [](const std::string& label, const Spread& s, int block, const Spread& unit)
    {
        const double ns = s.mean * 1000.0 / block;
        const double unitNs = unit.mean * 1000.0 / 256;
        std::printf("%-46s %26.2f %8.2f\n", label.c_str(), ns, unitNs > 0.0 ? ns / unitNs : 0.0);
    };
    for (const int step : {kVoicesSteps, 0})
        for (const int block : kBlocks)
            perFrame(std::to_string(voicesOfStep(step)) + " voices, " + blocks(block),
                     noiseOf(step, block), block, noiseOf(step, 256));
    for (const int block : kBlocks)
        perFrame("Chorus, " + blocks(block), chorusOf(block), block, chorusOf(256));

    std::printf("\nEach instance after the first (10 more, constructed and prepared at %.0f Hz):\n"
                "  memory added   %.2f MB\n"
                "  ready in       %.2f ms (%.2f .. %.2f)\n",
                kRate, instances.megabytesEach, instances.readyMs.mean, instances.readyMs.low,
                instances.readyMs.high);
}

} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    // On a shared machine the load drifts during a run: the cases' repetitions are interleaved
    // so that a ratio compares times taken over the same stretch. Options given override it.
    std::vector<char*> arguments(argv, argv + argc + 1); // with its closing null
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    registerBenchmarks();
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const InstanceCost instances = measureInstances();
    printTable(reporter, instances);
    benchmark::Shutdown();
    return 0;
}
