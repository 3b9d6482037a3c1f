#pragma once

#include "core/interfaces/ui_command_handler.h"
#include "core/midi/midi_control_id.h"
#include "core/process/event_queue.h"
#include "core/process/process_services.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

namespace velmora
{

class ChannelNameList;
class InternalParameter;
class ParameterConfiguration;
class PartsetRegistry;

/// The base of a product's process object: it declares the product's parameters, builds its
/// engine patch and turns parameter changes and MIDI into engine events. The processor owns
/// exactly one and talks to it only through these hooks.
///
/// Threads: `buildGraph`, `declareParameters`, `describeChannels`, `registerPartsets`,
/// `loadSettings` and `saveSettings` run on the thread that constructs or destroys the
/// processor; `setChannelLayout`, `prepare`, `release` and `reset` under the processor's
/// callback lock (never during a block); the block and MIDI hooks on the audio thread;
/// `parameterChanged` on whichever thread changed the parameter; `onProgramLoaded` on the
/// message thread while processing is suspended. Hooks that run outside the audio thread reach
/// the engine only by pushing events.
class ProcessBase : public UICommandHandler
{
public:
    /// The free-running transport wraps here, in quarter notes.
    static constexpr int kTransportCycleBeats = 1 << 18;

    /// The counts start at 0 and the accumulate flag false; the product sets them in its own
    /// constructor.
    explicit ProcessBase(const ProcessServices& services) : services_(services) {}
    ~ProcessBase() override = default;

    ProcessBase(const ProcessBase&) = delete;
    ProcessBase& operator=(const ProcessBase&) = delete;

    /// Engine input and output channels.
    int getInputCount() const noexcept { return inputCount_; }
    int getOutputCount() const noexcept { return outputCount_; }
    /// Handed to the engine's process call: add to the outputs instead of replacing them.
    bool getAccumulateOutput() const noexcept { return accumulateOutput_; }
    int getTransportCycleBeats() const noexcept { return kTransportCycleBeats; }

    const ProcessServices& getServices() const noexcept { return services_; }

    /// A command id the processor does not handle itself; true when handled.
    bool handleCommand(int commandId, int arg) override = 0;
    /// Once, before the engine starts.
    virtual bool buildGraph(float sampleRate) = 0;
    /// Once, before any value is stored.
    virtual bool declareParameters(ParameterConfiguration& config) = 0;
    virtual bool describeChannels(ChannelNameList& inputs, ChannelNameList& outputs) = 0;
    virtual bool registerPartsets(PartsetRegistry&) { return true; }
    /// After a preset's attributes are set and before its file is written; false makes the
    /// save fail.
    virtual bool approvePresetSave(const juce::File&, juce::XmlElement&) { return true; }
    /// Every rendered block.
    virtual void setBlockInfo(int /*numSamples*/, float /*sampleRate*/) {}
    /// After every program load.
    virtual void onProgramLoaded() = 0;
    virtual void reset() {}
    virtual void prepare(int /*samplesPerBlock*/, double /*sampleRate*/) {}
    virtual void release() {}
    /// Every rendered block, before the MIDI hooks.
    virtual void beginBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
    /// Every rendered block, last.
    virtual void endBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
    /// Whether the engine's position runs on by itself while the host is stopped.
    virtual bool usesFreeRunningTransport() const { return true; }
    /// When the host's channel counts change.
    virtual void setChannelLayout(int inputs, int outputs) = 0;

    // MIDI, on the audio thread. Offsets are frames into the block.
    virtual void noteOn(int offset, int note, int velocity, int channel) = 0;
    virtual void noteOff(int offset, int note, int channel) = 0;
    virtual void allNotesOff(int offset, int channel) = 0;
    virtual void controllerChanged(int offset, const MidiControlId& control, float value) = 0;
    virtual void polyAftertouch(int offset, const MidiControlId& control, int note,
                                float value) = 0;

    /// Every change of an exposed parameter, with its engine value. Any thread, also
    /// concurrently with the audio thread: it may only build events and push them.
    virtual void parameterChanged(int offset, int index, float engineValue) = 0;
    /// Every change of an object-valued parameter.
    virtual void objectParameterChanged(int index, const InternalParameter& value) = 0;

    virtual juce::String getInfoText() const { return {}; }
    /// The value text of a parameter whose display option asks the process object for it.
    virtual juce::String getTextForValue(int /*index*/, float /*displayValue*/) const { return {}; }
    virtual juce::String decorateText(int /*index*/, const juce::String& text) const
    {
        return text;
    }
    /// A typed value: true, with the normalised value in `normalised`, when the process object
    /// parses the text itself.
    virtual bool parseText(int /*index*/, const juce::String& /*text*/, float* /*normalised*/) const
    {
        return false;
    }

    /// The settings file, when there is one.
    virtual void loadSettings(juce::PropertySet* settings) = 0;
    virtual void saveSettings(juce::PropertySet* settings) = 0;

protected:
    /// The product's constructor.
    void setChannelCounts(int inputs, int outputs) noexcept
    {
        inputCount_ = inputs;
        outputCount_ = outputs;
    }
    void setAccumulateOutput(bool on) noexcept { accumulateOutput_ = on; }

    /// Any thread.
    void push(const norl::Event& event) const noexcept { services_.eventQueue.push(event); }

private:
    ProcessServices services_;
    int inputCount_ = 0;
    int outputCount_ = 0;
    bool accumulateOutput_ = false;
};

} // namespace velmora
