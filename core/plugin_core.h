#pragma once

#include "base/broadcasters/async_broadcaster.h"
#include "core/interfaces/get_module.h"
#include "core/interfaces/get_parameter_value.h"
#include "core/interfaces/midi_indicators.h"
#include "core/interfaces/parameter_changer.h"
#include "core/interfaces/parameter_manager_owner.h"
#include "core/interfaces/process_base_access.h"
#include "core/interfaces/process_core_callback.h"
#include "core/interfaces/ui_command_handler.h"
#include "core/midi/midi_router.h"
#include "core/parameters/parameter_manager_impl.h"
#include "core/presets/modified_flag.h"
#include "core/process/channel_name_list.h"
#include "core/process/event_queue.h"
#include "core/process/host_transport.h"
#include "core/process/plugin_process.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace velmora
{

/// The plug-in's audio processor: one per instance, made by `createPluginFilter` and owned by
/// the host's wrapper. It does no signal processing itself: it feeds the engine of its process
/// object with the host's channels, transport, MIDI and the events queued since the last block,
/// and offers the parameters to the host and, through small interfaces, to the user interface.
///
/// Threads: the host builds and destroys it on a thread of its own; `processBlock` runs on the
/// render thread under the callback lock, which `prepareToPlay`, `releaseResources` and `reset`
/// take too. Parameter values may change on any thread (the host's automation, the editor, the
/// audio thread for MIDI); each change reaches the engine only as events on the queue.
class PluginCore final : public juce::AudioProcessor,
                         public ParameterChanger,
                         public GetParameterValue,
                         public UICommandHandler,
                         public ProcessCoreCallback,
                         public IProcessBaseAccess,
                         public IGetModule,
                         public MidiIndicators,
                         private ParameterManagerOwner
{
public:
    PluginCore();
    ~PluginCore() override;

    PluginCore(const PluginCore&) = delete;
    PluginCore& operator=(const PluginCore&) = delete;

    // juce::AudioProcessor ---------------------------------------------------------------------
    const juce::String getName() const override { return "Velmora"; }
    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void reset() override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    bool silenceInProducesSilenceOut() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    /// The program is the fresh one until presets come.
    const juce::String getProgramName(int) override { return "untitled preset"; }
    void changeProgramName(int, const juce::String&) override {}

    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    // ParameterChanger -------------------------------------------------------------------------
    void setParameterNotifyingHost(int index, float normalised) override;
    void beginParameterChangeGesture(int index) override;
    void endParameterChangeGesture(int index) override;
    void setValueAtOffset(int index, int sampleOffset, float normalised) override;
    void setObjectValue(int index, const InternalParameter& value) override;

    // GetParameterValue ------------------------------------------------------------------------
    // Hides JUCE's deprecated AudioProcessor::getNumParameters(), which counts the same
    // parameters.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Woverloaded-virtual")
    int getNumParameters() const override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    int getNumInternalParameters() const override;
    juce::String getName(int index) const override;
    float getValueForText(int index, const juce::String& text) const override;
    int getIndexForMembership(MembershipKey key) const override;
    MembershipKey getMembership(int index) const override;
    float getValue(int index) const override;
    float getDefaultValue(int index) const override;
    juce::String getDisplayText(int index) const override;
    std::shared_ptr<const InternalParameter> getCurrentObjectValue(int index) const override;
    const InternalParameter* getObjectValue(int index) const override;
    int getObjectValueVersion(int index) const override;
    int getNumSteps(int index) const override;
    juce::String getStepText(int index, int step) const override;
    juce::String getTextForValue(int index, float displayValue) const override;
    juce::String getStepDisplayText(int index, int step) const override;

    // UICommandHandler -------------------------------------------------------------------------
    bool handleCommand(int commandId, int arg) override;

    // ProcessCoreCallback ----------------------------------------------------------------------
    juce::String getEngineVersion() const override;
    float getCpuLoad() const override;
    int getActiveVoiceCount() const override;
    ModifiedFlag* getModifiedFlag() override { return &modifiedFlag_; }

    // IProcessBaseAccess, IGetModule -----------------------------------------------------------
    ProcessBase* getProcessBase() override { return process_.get(); }
    norl::Module* getModule(int chain, int moduleId) override;
    void* getModuleValue(int chain, int moduleId) override;

    // MidiIndicators ---------------------------------------------------------------------------
    void signalMidiIn() override;
    void signalMidiOut() override;

    /// Whether MIDI came in (went out) since the last call. Message thread.
    bool takeMidiInActivity() noexcept { return take(midiIn_); }
    bool takeMidiOutActivity() noexcept { return take(midiOut_); }

    /// A new program: every parameter at its default, the engine reset. Message thread.
    bool initialiseProgram();

    AsyncBroadcaster& getParameterChangeBroadcaster() noexcept { return parameterBroadcaster_; }
    AsyncBroadcaster& getStateBroadcaster() noexcept { return stateBroadcaster_; }
    ParameterManager& getParameterManager() noexcept { return parameters_; }
    PluginProcess& getProcess() noexcept { return *process_; }
    const ChannelNameList& getInputChannelNames() const noexcept { return inputNames_; }
    const ChannelNameList& getOutputChannelNames() const noexcept { return outputNames_; }
    const VEXAudioPlayHead& getPlayHeadSnapshot() const noexcept { return transport_.snapshot(); }
    const MidiRouter& getMidiRouter() const noexcept { return midiRouter_; }

private:
    // ParameterManagerOwner: the store's way to the process object and the product's texts.
    void forwardParameterToProcess(int index, int sampleOffset, float engineValue) override;
    void forwardStringToProcess(int index, const InternalParameter& value) override;

    /// The host's parameter object of an exposed index; null for any other index.
    juce::AudioProcessorParameter* hostParameter(int index) const;
    void addHostParameters();
    /// Drains the queue and lets the engine render the block in place.
    void render(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    static bool take(std::atomic<int>& flag) noexcept
    {
        int expected = 1;
        return flag.compare_exchange_strong(expected, 0);
    }

    // In construction order; tear-down runs the other way.
    HostTransport transport_; ///< holds the play-head snapshot
    AsyncBroadcaster parameterBroadcaster_{30};
    AsyncBroadcaster stateBroadcaster_{30};
    ModifiedFlag modifiedFlag_{stateBroadcaster_};
    ParameterManagerImpl parameters_{parameterBroadcaster_, *this, modifiedFlag_};
    ChannelNameList inputNames_;
    ChannelNameList outputNames_;
    MidiRouter midiRouter_; ///< keeps the held note-offs
    /// Written with exchange by the audio thread, taken by the editor.
    std::atomic<int> midiIn_{0};
    std::atomic<int> midiOut_{0};
    std::vector<norl::Event> blockEvents_;
    EventQueue eventQueue_{EventQueue::kDefaultCapacity};
    std::unique_ptr<PluginProcess> process_;

    // The audio path's own state; the callback lock guards all of it.
    int hostInputs_ = 0;
    int hostOutputs_ = 0;
    float sampleRate_ = 1000.0f;
    std::vector<float*> inputPointers_;
    std::vector<float*> outputPointers_;
};

} // namespace velmora
