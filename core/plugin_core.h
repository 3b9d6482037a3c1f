#pragma once

#include "base/broadcasters/async_broadcaster.h"
#include "core/interfaces/action_handler.h"
#include "core/interfaces/alert_sink.h"
#include "core/interfaces/editor_updates.h"
#include "core/interfaces/get_module.h"
#include "core/interfaces/get_parameter_value.h"
#include "core/interfaces/midi_indicators.h"
#include "core/interfaces/parameter_changer.h"
#include "core/interfaces/parameter_manager_owner.h"
#include "core/interfaces/preset_loader.h"
#include "core/interfaces/process_base_access.h"
#include "core/interfaces/process_core_callback.h"
#include "core/interfaces/ui_command_handler.h"
#include "core/interfaces/undo_handler.h"
#include "core/library/file_system.h"
#include "core/library/preset_file_writer.h"
#include "core/midi/midi_controller_map.h"
#include "core/midi/midi_mod_matrix_butler.h"
#include "core/midi/midi_router.h"
#include "core/parameters/host_value_log.h"
#include "core/parameters/parameter_manager_impl.h"
#include "core/presets/cached_xml_document.h"
#include "core/presets/midi_preset_loader_thread.h"
#include "core/presets/modified_flag.h"
#include "core/presets/partset_registry.h"
#include "core/presets/preset_extension_list.h"
#include "core/presets/preset_manager_model.h"
#include "core/presets/preset_navigator.h"
#include "core/presets/program_snapshot.h"
#include "core/process/block_events.h"
#include "core/process/channel_name_list.h"
#include "core/process/event_queue.h"
#include "core/process/host_transport.h"
#include "core/process/plugin_process.h"
#include "core/settings/settings_file.h"
#include "core/undo/undo_history.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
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
///
/// Not final: the Audio Unit module's processor is this class with the Audio Unit layer's
/// interface added (plugin/au); every other bundle makes this class itself.
class PluginCore : public juce::AudioProcessor,
                   public ParameterChanger,
                   public GetParameterValue,
                   public UICommandHandler,
                   public ProcessCoreCallback,
                   public ActionHandler,
                   public PresetLoader,
                   public IProcessBaseAccess,
                   public UndoHandler,
                   public IGetModule,
                   public MidiIndicators,
                   private ParameterManagerOwner,
                   private ControllerSink
{
public:
    /// Makes the editor for a processor; the editor lives in a layer above this one.
    using EditorMaker = std::function<juce::AudioProcessorEditor*(PluginCore&)>;

    /// `alerts` shows the user's warnings; null logs them. Without `makeEditor` the processor
    /// has no editor.
    explicit PluginCore(std::unique_ptr<AlertSink> alerts = nullptr,
                        EditorMaker makeEditor = nullptr);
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

    /// A new editor from the maker given at construction; null without one.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return static_cast<bool>(makeEditor_); }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    /// The current program's name, at most 23 characters.
    const juce::String getProgramName(int) override;
    void changeProgramName(int, const juce::String&) override {}

    /// The names and stereo pairs of the channels, from the lists the process object filled;
    /// an empty name and no pair beyond them. JUCE marks these deprecated, yet its wrappers
    /// and hosts still ask them.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    const juce::String getInputChannelName(int index) const override;
    const juce::String getOutputChannelName(int index) const override;
    bool isInputChannelStereoPair(int index) const override;
    bool isOutputChannelStereoPair(int index) const override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    /// The current program, with its MIDI program change list, as the host's state block.
    void getStateInformation(juce::MemoryBlock& destination) override;
    void getCurrentProgramStateInformation(juce::MemoryBlock& destination) override;
    /// Applied before it returns, on whatever thread the host calls; a block that cannot be
    /// read is ignored.
    void setStateInformation(const void* data, int size) override;
    void setCurrentProgramStateInformation(const void* data, int size) override;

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
    /// Normalised. Final: a processor that adds an interface whose getDefaultValue means
    /// something else (the Audio Unit layer's display default) must answer that one apart.
    float getDefaultValue(int index) const final;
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
    UndoHistory* getUndoHistory() override { return &undoHistory_; }
    PresetFileWriter* getPresetFileWriter() override { return &presetFileWriter_; }
    filesystem::FileSystem* getFileSystem() override { return &fileSystem_; }
    CachedXmlDocument* getFactoryBank() override { return &factoryBank_; }
    juce::PropertySet* getSettings() override { return settings_.get(); }
    float getCpuLoad() const override;
    int getActiveVoiceCount() const override;
    MidiControllerMap* getMidiControllerMap() override { return &controllerMap_; }
    ModifiedFlag* getModifiedFlag() override { return &modifiedFlag_; }

    // ActionHandler ----------------------------------------------------------------------------
    bool performAction(std::shared_ptr<const UndoAction> action, bool merge) override;
    bool performActionMarkingModified(std::shared_ptr<const UndoAction> action) override;
    void addUndoStep(std::shared_ptr<const UndoAction> action, bool merge) override;

    // PresetLoader -----------------------------------------------------------------------------
    PresetManagerModel* getPresetManagerModel() override { return presetModel_.get(); }
    PresetNavigator* getPresetNavigator() override { return presetNavigator_.get(); }
    PartsetRegistry* getPartsetRegistry() override { return &partsetRegistry_; }
    void onProgramLoaded() override;
    bool loadPreset(const juce::String& id, bool readMidiList) override;
    bool loadPartset(int partsetId, const juce::String& id) override;
    juce::String exportPreset(const juce::String& id) override;
    void savePreset(const juce::String& id, const juce::String& xmlText, const juce::String& name,
                    const juce::String& author, const juce::String& tags,
                    const juce::String& notes) override;

    // UndoHandler ------------------------------------------------------------------------------
    void addStep(const UndoStep& step, bool merge) override;
    bool canUndo() const override { return undoHistory_.canUndo(); }
    bool canRedo() const override { return undoHistory_.canRedo(); }
    void undo() override;
    void redo() override;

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

    // Whole-program changes --------------------------------------------------------------------
    // Every change of the whole program, from the host, the editor or a MIDI program change,
    // passes one bracket: the program lock, so that one thread at a time changes the program,
    // and (for a load) the counted suspension, while the change applies; then the host learns
    // every parameter's value and updates its display. Outside the core the program changes
    // only through the operations below, `loadPreset` and `loadPartset`: nothing else suspends
    // processing or puts pieces of a program back.

    /// A new program: every parameter at its default, the engine reset. Message thread.
    bool initialiseProgram();
    /// Commands 1001 and 1002.
    void loadPreviousPreset();
    void loadNextPreset();
    /// Command 1020: A/B, from the edited program to the loaded one and back.
    void toggleCompare();

    /// The program as it is now, for a popup to put back when it is cancelled. Any thread.
    ProgramSnapshot takeProgramSnapshot();
    /// What putting a snapshot back does with the undo history.
    enum class UndoRestore
    {
        /// The copy that the history saved when the preset manager opened comes back; the
        /// engine restarts, as after any load.
        savedCopy,
        /// The steps since the partset browser set the mark go; the engine plays on.
        toMark
    };
    /// Puts the program, its loaded copy, its A/B snapshot and its modified flag back as they
    /// were in `snapshot`, under suspension. False, changing nothing, when the host has restored
    /// its state since the snapshot was taken: that program is gone. Message thread.
    bool restoreProgram(const ProgramSnapshot& snapshot, UndoRestore undo);
    /// What a popup keeps when it closes with OK (a saved preset's name and id, an edited MIDI
    /// program change list, the loaded preset's list): `keep` runs under the program lock, then
    /// the host's display is updated. False, running nothing, when the host has restored its
    /// state since `opened` was taken. `keep` changes no parameter. Message thread.
    bool keepFromPopup(const ProgramSnapshot& opened, const std::function<void()>& keep);
    /// What the OK of a load popup keeps of the MIDI program change table: when the user chose
    /// a preset there (auditioned one, `loadPreset` without its list, since `opened` was taken)
    /// and that preset still plays, the list it carries, if any, replaces the table. Nothing
    /// chosen leaves the table the user's. False, changing nothing, when the host has restored
    /// its state since. Message thread.
    bool keepChosenPreset(const ProgramSnapshot& opened);
    /// Commands 1006 and 1007.
    void setMidiLearnActive(bool on);
    /// Starts the "preset_loader" thread when MIDI program changes load presets. Message
    /// thread, or the host's thread restoring its state.
    void notifyLoaderThread();
    /// Closes the open editor's popup dialogs; nothing without an editor.
    void closeEditorDialogs(int which, bool commit);

    MidiControlConfig& getMidiLearnState() noexcept { return midiLearn_; }
    PresetExtensionList& getPresetExtensionList() noexcept { return extensions_; }
    /// The library folder the preset manager showed last. Message thread.
    juce::String lastBrowsedId;
    /// The plug-in format this instance runs in, as the About box names it ("Audio Unit",
    /// "RTAS"), for a format that JUCE's wrapper type cannot tell; empty when that type tells
    /// it. Set by the format layer before the host can open an editor.
    juce::String formatName;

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
    // ControllerSink: MIDI learn and the controller map, on the audio thread.
    void controllerMoved(int position, int controller, float value) noexcept override;

    /// Whole-program changes nest; only the outermost ends the suspension.
    void beginSuspension();
    void endSuspension();
    /// Holds the program lock for its lifetime, and with `suspend` the counted suspension too:
    /// one thread at a time changes the whole program (a host may restore its state on a
    /// thread of its own while the message thread loads a program).
    class ProgramBracket
    {
    public:
        ProgramBracket(PluginCore& core, bool suspend) : core_(core), program_(core.programLock_)
        {
            if (suspend)
                this->suspend();
        }
        ~ProgramBracket()
        {
            if (suspended_)
                core_.endSuspension();
        }
        ProgramBracket(const ProgramBracket&) = delete;
        ProgramBracket& operator=(const ProgramBracket&) = delete;

        /// Starts the suspension, unless it has started; it lasts until the bracket ends.
        void suspend()
        {
            if (!suspended_)
                core_.beginSuspension();
            suspended_ = true;
        }

    private:
        PluginCore& core_;
        std::lock_guard<std::recursive_mutex> program_;
        bool suspended_ = false;
    };
    enum class Suspension
    {
        /// New programs and failed restores: the audio thread renders nothing while the
        /// program applies.
        suspend,
        /// Loads: suspended from the moment the load knows it changes the program (it calls
        /// the bracket's `suspend`); a load that changes nothing suspends nothing.
        whenChanging,
        /// A/B and partsets, which change values as an edit does: the audio plays on.
        none
    };
    /// The bracket of every whole-program change: `apply` runs inside it; when it answers true,
    /// the host learns every parameter's value and updates its display once the bracket is
    /// left. Any thread but the audio thread.
    bool changeProgram(Suspension suspension, const std::function<bool(ProgramBracket&)>& apply);
    /// The engine starts afresh with the program just applied. Inside a suspended bracket.
    void resetEngine();
    /// Empties the undo history on the message thread, now or (from another thread) later.
    void clearUndoHistory();
    /// Tells the host of every parameter's value after a whole-program change.
    void announceParameters();
    void writeState(juce::MemoryBlock& destination);
    void readState(const void* data, int size);
    /// Applies the host's state inside the bracket; failed when its program could not be
    /// applied and the default program was set instead.
    LoadResult loadStateXml(const juce::XmlElement& root, ProgramBracket& bracket);
    /// A load by id, suspended only when it changes the program; no alert of its own.
    LoadResult loadPresetQuietly(const juce::String& id, bool readMidiList);
    void loadAdjacentPreset(bool next);
    void loadDefaultPreset();
    void loadProgramForMidi(int program);
    /// After a load for a MIDI program change: sets again what the host set since the request
    /// and tells the host. Message thread, while the loader still counts as busy.
    void keepHostValuesSetSinceRequest();
    juce::String loadFactoryBankText() const;
    /// Runs `call` on the message thread later, unless this processor is gone by then.
    void postToMessageThread(std::function<void(PluginCore&)> call);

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

    /// Shows warnings; counts them, so that a failed load without one of its own can say so.
    class CountingAlerts final : public AlertSink
    {
    public:
        explicit CountingAlerts(std::unique_ptr<AlertSink> sink);
        void showWarning(const juce::String& message) override;
        int count() const noexcept { return shown_.load(); }

    private:
        std::unique_ptr<AlertSink> sink_;
        std::atomic<int> shown_{0};
    };

    /// What a call posted to the message thread may still reach; cleared first at tear-down.
    struct Lifeline
    {
        std::mutex lock;
        PluginCore* core = nullptr;
    };

    // In construction order; tear-down runs the other way.
    EditorMaker makeEditor_;
    std::shared_ptr<Lifeline> lifeline_;
    CountingAlerts alerts_;
    HostTransport transport_; ///< holds the play-head snapshot
    AsyncBroadcaster parameterBroadcaster_{30};
    AsyncBroadcaster stateBroadcaster_{30};
    std::unique_ptr<SettingsFile> settings_;
    filesystem::FileSystemImpl fileSystem_;
    ModifiedFlag modifiedFlag_{stateBroadcaster_};
    PresetFileWriter presetFileWriter_;
    PresetExtensionList extensions_;
    ParameterManagerImpl parameters_{parameterBroadcaster_, *this, modifiedFlag_};
    CachedXmlDocument factoryBank_;
    ChannelNameList inputNames_;
    ChannelNameList outputNames_;
    MidiControllerMap controllerMap_;
    MidiModMatrixButler midiLearn_{controllerMap_};
    MidiRouter midiRouter_; ///< keeps the held note-offs
    PartsetRegistry partsetRegistry_;
    UndoHistory undoHistory_{modifiedFlag_, *this, parameters_};
    std::unique_ptr<PresetManagerModel> presetModel_;
    MIDIPresetLoaderThread loader_;
    /// Written with exchange by the audio thread, taken by the editor.
    std::atomic<int> midiIn_{0};
    std::atomic<int> midiOut_{0};
    /// What the host set since the last MIDI program request; filled by the host's parameters.
    HostValueLog hostValues_;
    BlockEvents blockEvents_{EventQueue::kDefaultCapacity};
    EventQueue eventQueue_{EventQueue::kDefaultCapacity};
    std::unique_ptr<PluginProcess> process_;
    std::unique_ptr<PresetNavigator> presetNavigator_;

    std::mutex suspensionLock_;
    int suspensions_ = 0;
    /// Held by every whole-program change and by the state's writing; never by the audio
    /// thread. A MIDI program load takes it inside the loader's gate, so nothing that holds it
    /// may wait for the gate (`MIDIPresetLoaderThread::start` does not). Taken before the
    /// preset model's own lock, never after it.
    std::recursive_mutex programLock_;
    /// How many host states have been applied; under the program lock.
    std::uint64_t hostRestores_ = 0;
    /// How many presets `loadPreset` has loaded without their lists (the editor's auditions),
    /// and the last one's id; under the program lock.
    std::uint64_t auditions_ = 0;
    juce::String auditionedId_;

    // The audio path's own state; the callback lock guards all of it.
    int hostInputs_ = 0;
    int hostOutputs_ = 0;
    float sampleRate_ = 1000.0f;
    std::vector<float*> inputPointers_;
    std::vector<float*> outputPointers_;
};

} // namespace velmora
