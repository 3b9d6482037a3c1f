#pragma once

#include "tests/host/hosted_plugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

namespace velmora::host
{

/// A VST3 bundle's plug-in, hosted through JUCE's own VST3 hosting. Every
/// call but process() belongs on JUCE's message thread (the thread that
/// initialised JUCE); process() may run on any one thread at a time.
/// Parameters are the hosted plug-in's AudioProcessorParameter objects: a
/// value set between blocks reaches the plug-in at the start of the next.
class Vst3Plugin final : public HostedPlugin
{
public:
    /// The description of the bundle's first plug-in; throws
    /// std::runtime_error when the bundle holds none.
    static juce::PluginDescription describe(const std::string& bundle);

    /// Loads the bundle's plug-in, unprepared; throws std::runtime_error
    /// with the format's message when it cannot.
    static std::unique_ptr<Vst3Plugin> load(const std::string& bundle);

    ~Vst3Plugin() override;

    /// Asks for a main bus layout of `inputs` in and `outputs` out (mono or
    /// stereo); false when the plug-in refuses it. Releases the plug-in when
    /// it was prepared: call prepare() again afterwards.
    bool setLayout(int inputs, int outputs);
    /// Prepares (or re-prepares, at another rate) for blocks of at most
    /// `maxBlockSize` frames.
    void prepare(double sampleRate, int maxBlockSize);
    void release();

    juce::AudioPluginInstance& instance() { return *instance_; }

    std::string formatName() const override { return "VST3"; }
    int numInputs() const override;
    int numOutputs() const override;
    int maxBlockSize() const override { return maxBlockSize_; }
    double sampleRate() const override { return sampleRate_; }

    std::vector<std::string> parameterNames() const override;
    bool setParameter(std::string_view name, float normalised) override;
    std::optional<float> parameterValue(std::string_view name) const override;

    void sendMidi(MidiEvent event) override;
    std::vector<MidiEvent> takeMidiOutput() override;

    void process(const float* const* inputs, float* const* outputs, int frames) override;

    /// The hosted instance's getStateInformation, as bytes.
    std::string saveState() override;
    bool restoreState(const std::string& state) override;

    /// The plug-in's own state block inside a state that saveState() gave: JUCE's host keeps
    /// the component's state in its XML container, and JUCE's wrapper appends its private data
    /// to the block. Empty when `container` holds none.
    static std::string pluginState(const std::string& container);
    /// A container for restoreState() that holds the plug-in's state block `state`.
    static std::string containerFor(const std::string& state);

private:
    explicit Vst3Plugin(std::unique_ptr<juce::AudioPluginInstance> instance);
    juce::AudioProcessorParameter* find(std::string_view name) const;

    std::unique_ptr<juce::AudioPluginInstance> instance_;
    bool prepared_ = false;
    double sampleRate_ = 0.0;
    int maxBlockSize_ = 0;
    juce::AudioBuffer<float> buffer_;
    juce::MidiBuffer midi_;
    std::vector<MidiEvent> midiOutput_;
};

} // namespace velmora::host
