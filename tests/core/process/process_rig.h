#pragma once

// The product's process object with its engine, driven the way the processor drives it:
// prepared for a rate and a host layout, fed by parameter changes, and rendered block by block
// with the event queue drained before each, the host's buffer in place.
#include "core/process/event_queue.h"
#include "core/process/plugin_patch.h"
#include "core/process/plugin_process.h"
#include "norl/module/norl_module_level_meter.h"
#include "norl/voice/norl_audiostream.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace velmora::test
{

using Signal = std::vector<float>;

struct Stereo
{
    Signal left;
    Signal right;
};

class ProcessRig
{
public:
    static constexpr int kMaxBlock = 8192;

    /// `withDefaults` false leaves the initial program to the caller: nothing is sent.
    explicit ProcessRig(float rate = 48000.0f, int inputs = 2, int outputs = 2,
                        bool withDefaults = true)
        : process(ProcessServices{queue})
    {
        events.reserve(EventQueue::kDefaultCapacity);
        for (auto& channel : io)
            channel.resize(kMaxBlock);
        process.buildGraph(rate);
        prepare(rate, inputs, outputs);
        if (withDefaults)
            setDefaults();
    }

    /// What the processor does when the host prepares it.
    void prepare(float rate, int inputs, int outputs)
    {
        engine().setSampleRate(rate);
        if (inputs != hostInputs || outputs != hostOutputs)
        {
            hostInputs = inputs;
            hostOutputs = outputs;
            process.setChannelLayout(inputs, outputs);
        }
        for (int i = 0; i < process.getInputCount(); ++i)
            engine().setInputChannelEnabled(i, i < hostInputs);
        for (int i = 0; i < process.getOutputCount(); ++i)
            engine().setOutputChannelEnabled(i, i < hostOutputs);
    }

    void set(int index, float engineValue, int offset = 0)
    {
        process.parameterChanged(offset, index, engineValue);
    }

    /// The engine values of the declared defaults, as the parameter manager would send them
    /// when the initial program is loaded.
    void setDefaults()
    {
        set(PluginProcess::kHighpass, -1.0f);
        set(PluginProcess::kLowpass, 1.25f);
        set(PluginProcess::kVoices, 0.0f);
        set(PluginProcess::kDetune, 0.15f + 0.15f * 0.15f * 1.35f);
        set(PluginProcess::kStereo, 0.5f * 0.5f * 10.0f);
        set(PluginProcess::kMix, 0.5f);
        set(PluginProcess::kVolume, 0.01f + 0.8695f * 0.8695f * 0.8695f * 1.99f);
    }

    /// All twenty voices, no modulation, no stereo spread, wet only, unity volume: each voice
    /// is one clean echo at its base delay.
    void setEchoes()
    {
        set(PluginProcess::kVoices, 4.0f);
        set(PluginProcess::kDetune, 0.0f);
        set(PluginProcess::kStereo, 0.0f);
        set(PluginProcess::kMix, 1.0f);
        set(PluginProcess::kVolume, 1.0f);
    }

    /// One host block of `frames` frames on the buffer `io`, which holds the input and
    /// receives the output. Allocates nothing. Denormals are flushed, as in the processor.
    void processBlock(int frames)
    {
        const juce::ScopedNoDenormals noDenormals;
        const float* inputs[2] = {io[0].data(), hostInputs >= 2 ? io[1].data() : nullptr};
        float* outputs[2] = {io[0].data(), hostOutputs >= 2 ? io[1].data() : nullptr};
        queue.drainInto(events);
        engine().process(inputs, outputs, frames, events, process.getAccumulateOutput());
        events.clear();
    }

    /// Renders `input` in host blocks of `block` frames; a host with one input gets the left
    /// side, and a second output channel that the host does not have reads as zeros.
    Stereo render(const Stereo& input, int block = 256)
    {
        const std::size_t frames = input.left.size();
        Stereo out{Signal(frames), Signal(frames)};
        for (std::size_t at = 0; at < frames;)
        {
            const std::size_t n =
                std::min<std::size_t>(static_cast<std::size_t>(block), frames - at);
            std::copy_n(input.left.begin() + static_cast<std::ptrdiff_t>(at), n, io[0].begin());
            if (hostInputs >= 2)
                std::copy_n(input.right.begin() + static_cast<std::ptrdiff_t>(at), n,
                            io[1].begin());
            else
                std::fill_n(io[1].begin(), n, 0.0f); // how a host hands a second output
            processBlock(static_cast<int>(n));
            std::copy_n(io[0].begin(), n, out.left.begin() + static_cast<std::ptrdiff_t>(at));
            if (hostOutputs >= 2)
                std::copy_n(io[1].begin(), n, out.right.begin() + static_cast<std::ptrdiff_t>(at));
            at += n;
        }
        return out;
    }

    Stereo renderSilence(std::size_t frames, int block = 256)
    {
        return render({Signal(frames), Signal(frames)}, block);
    }

    norl::AudioStreamHandle& engine() { return *process.getEngine(); }

    bool isVoiceOn(int v) { return engine().stream().getChain(v)->isActive(); }

    float meterLevel(int meter)
    {
        return static_cast<norl::LevelMeterValue*>(engine().getModuleValue(patch::kPost, meter))
            ->level.load();
    }

    EventQueue queue;
    PluginProcess process;
    std::vector<norl::Event> events;
    std::array<Signal, 2> io;
    int hostInputs = 0;
    int hostOutputs = 0;
};

/// Frames of a delay in ms at a rate, as the engine computes them.
inline float framesOf(float ms, float rate)
{
    return ms * (rate / 1000.0f);
}

inline std::size_t framesFor(float ms, float rate)
{
    return static_cast<std::size_t>(std::ceil(framesOf(ms, rate)));
}

} // namespace velmora::test
