#pragma once

#include "core/process/process_base.h"
#include "norl/norl_audiostream_handle.h"

#include <memory>

namespace norl
{
class VoiceManager;
}

namespace velmora
{

/// The product's process object: it owns the engine, builds the ensemble patch (see
/// plugin_patch.h), declares the seven host parameters and turns their changes into engine
/// events.
class PluginProcess final : public ProcessBase
{
public:
    /// Parameter indices, in the order the host sees them.
    enum Parameter : int
    {
        kHighpass = 0,
        kLowpass,
        kVoices,
        kDetune,
        kStereo,
        kMix,
        kVolume,
        kParameterCount
    };

    /// Two engine inputs and outputs; the patch is built later by `buildGraph`.
    explicit PluginProcess(const ProcessServices& services);
    ~PluginProcess() override;

    /// The engine, for the processor's block calls and the editor's meters.
    norl::AudioStreamHandle* getEngine() noexcept { return &engine_; }

    /// The step texts of "Voices": "4" .. "20" for steps 0..4; empty otherwise.
    static juce::String getVoicesText(int index, int step);
    /// Presets of older versions need no change.
    bool upgradePreset(juce::XmlElement&) { return true; }

    bool handleCommand(int, int) override { return false; }
    /// Builds and starts the patch. Its initial settings are pushed on the event queue and
    /// reach the engine with the first rendered block.
    bool buildGraph(float sampleRate) override;
    bool declareParameters(ParameterConfiguration& config) override;
    bool describeChannels(ChannelNameList& inputs, ChannelNameList& outputs) override;
    void onProgramLoaded() override { reset(); }
    /// Resets every module at the next block and clears the voices' delay outputs. Under the
    /// callback lock, or while processing is suspended.
    void reset() override;
    /// Wires the inputs and outputs that depend on the host's layout: 1 in and 1 out, 1 in and
    /// 2 out, and 2 in and 2 out for anything else. Under the callback lock.
    void setChannelLayout(int inputs, int outputs) override;

    void noteOn(int, int, int, int) override {}
    void noteOff(int, int, int) override {}
    void allNotesOff(int, int) override {}
    void controllerChanged(int, const MidiControlId&, float) override {}
    void polyAftertouch(int, const MidiControlId&, int, float) override {}

    /// Any thread. Pushes the parameter's events, each at `offset`; a value that is not a
    /// finite number is ignored. Builds everything on the stack: nothing allocates.
    void parameterChanged(int offset, int index, float engineValue) override;
    void objectParameterChanged(int, const InternalParameter&) override {}

    /// Frequency texts for the two filters.
    juce::String getTextForValue(int index, float displayValue) const override;
    bool parseText(int index, const juce::String& text, float* normalised) const override;

    void loadSettings(juce::PropertySet*) override {}
    void saveSettings(juce::PropertySet*) override {}

private:
    struct ParameterSpec;
    static const ParameterSpec& specOf(int index);

    void setHighpass(int offset, float pitch);
    void setLowpass(int offset, float pitch);
    void setVoices(int offset, float step);
    void setDetune(int offset, float amount);
    void setStereo(int offset, float amount);
    void setMix(int offset, float amount);
    void setVolume(int offset, float gain);

    norl::AudioStreamHandle engine_;
    std::shared_ptr<norl::VoiceManager> voiceManager_;
};

} // namespace velmora
