#pragma once

#include "tests/host/hosted_plugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

namespace velmora::host
{

/// A bundle's plug-in hosted through one of JUCE's own plug-in formats. Every
/// call but process() belongs on JUCE's message thread (the thread that
/// initialised JUCE); process() may run on any one thread at a time.
/// Parameters are the hosted plug-in's AudioProcessorParameter objects: a
/// value set between blocks reaches the plug-in at the start of the next.
class JuceHostedPlugin : public HostedPlugin
{
public:
    explicit JuceHostedPlugin(std::unique_ptr<juce::AudioPluginInstance> instance);
    ~JuceHostedPlugin() override;

    JuceHostedPlugin(const JuceHostedPlugin&) = delete;
    JuceHostedPlugin& operator=(const JuceHostedPlugin&) = delete;

    /// Asks for a main bus layout of `inputs` in and `outputs` out (mono or
    /// stereo); false when the plug-in refuses it. Releases the plug-in when
    /// it was prepared: call prepare() again afterwards.
    bool setLayout(int inputs, int outputs);
    /// Prepares (or re-prepares, at another rate) for blocks of at most
    /// `maxBlockSize` frames.
    void prepare(double sampleRate, int maxBlockSize);
    void release();

    juce::AudioPluginInstance& instance() { return *instance_; }

    /// The format's name, as JUCE's description of the plug-in gives it.
    std::string formatName() const override;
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
    /// Hands the bytes to the hosted instance's setStateInformation; false
    /// when there are none.
    bool restoreState(const std::string& state) override;

private:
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
