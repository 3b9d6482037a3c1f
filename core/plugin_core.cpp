/*
 * Joins the parameter store, presets, MIDI control, undo history and the process that holds the
 * engine into one JUCE audio processor. A value written to the store comes back through the owner
 * callbacks, which hand it to the process. The audio callback routes MIDI, drains the shared event
 * queue and passes the events to the engine with the host's buffers. While the loader is busy or
 * the processor is suspended, the engine is left alone and drained events wait for the next
 * rendered block. Calls posted to the message thread reach the core through a lifeline that the
 * destructor cuts.
 */
#include "core/plugin_core.h"

#include "base/resources/string_resource_holder.h"
#include "core/interfaces/popup_dialog_controller.h"
#include "core/parameters/host_parameter.h"
#include "core/settings/settings.h"

#include <algorithm>
#include <cmath>

namespace velmora
{

namespace
{

/// Command ids that the processor handles itself.
enum Command : int
{
    kPreviousPreset = 1001,
    kNextPreset = 1002,
    kNewProgram = 1003,
    kMidiLearnOn = 1006,
    kMidiLearnOff = 1007,
    kCompare = 1020,
};

constexpr int kProgramFormatVersion = 1;
constexpr std::uint8_t kSysEx = 0xF0;
// The low four bits of this status byte carry the MIDI channel, so processBlock masks them off
// before comparing: 0xC5 & 0xF0 is 0xC0.
constexpr std::uint8_t kProgramChange = 0xC0;

/// Warnings where there is nobody to show them to.
class LoggedAlerts final : public AlertSink
{
public:
    void showWarning(const juce::String& message) override
    {
        juce::Logger::writeToLog("Velmora: " + message);
    }
};

} // namespace

// A null sink is replaced by the logging one, so showWarning can use sink_ without a check.
PluginCore::CountingAlerts::CountingAlerts(std::unique_ptr<AlertSink> sink)
    : sink_(sink != nullptr ? std::move(sink) : std::make_unique<LoggedAlerts>())
{
}

void PluginCore::CountingAlerts::showWarning(const juce::String& message)
{
    // Counted before forwarding, so the count already includes this warning while the sink is
    // showing it.
    ++shown_;
    sink_->showWarning(message);
}

PluginCore::PluginCore(std::unique_ptr<AlertSink> alerts, EditorMaker makeEditor)
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      makeEditor_(std::move(makeEditor)), lifeline_(std::make_shared<Lifeline>()),
      alerts_(std::move(alerts)), settings_(createSettingsFile()),
      fileSystem_(settings::getLibraryRoot(settings_.get())),
      partsetRegistry_(DeletedPartsetSettings{
          [this](const juce::String& kind)
          { return settings::getDeletedFactoryPartsets(settings_.get(), kind); },
          [this](const juce::String& kind, const juce::StringArray& ids)
          { settings::setDeletedFactoryPartsets(settings_.get(), kind, ids); }}),
      loader_([this](int program) { loadProgramForMidi(program); })
{
    lifeline_->core = this;
    // The upgrade callback reaches process_ through this, because the process is created further
    // down. It must not be called before then.
    presetModel_ = std::make_unique<PresetManagerModel>(PresetManagerModel::Services{
        settings_.get(), modifiedFlag_, parameters_, *this, undoHistory_, fileSystem_,
        presetFileWriter_, factoryBank_, extensions_, kProgramFormatVersion, &alerts_,
        [this](juce::XmlElement& document) { return process_->upgradePreset(document); }});
    // Reserved up front so that draining up to a full queue's worth of events need not allocate on
    // the audio thread.
    blockEvents_.reserve(EventQueue::kDefaultCapacity);

    // The services point at objects held by this core, so the process must not use them after the
    // core is gone. The preset model has to exist by now, since its raw pointer is copied here.
    ProcessServices services{eventQueue_};
    services.coreCallback = this;
    services.presetModel = presetModel_.get();
    services.fileSystem = &fileSystem_;
    services.parameterChanger = this;
    services.parameterManager = &parameters_;
    services.parameterReader = this;
    services.undoHistory = &undoHistory_;
    services.actionHandler = this;
    services.extensionList = &extensions_;
    services.controllerMap = &controllerMap_;
    services.parameterBroadcaster = &parameterBroadcaster_;
    process_ = std::make_unique<PluginProcess>(services);
    presetNavigator_ =
        std::make_unique<PresetNavigator>(presetFileWriter_, fileSystem_, factoryBank_);

    // Mapped controllers write straight to the store with their sample offset. They do not go
    // through setParameterNotifyingHost.
    controllerMap_.setTarget([this](int index, int offset, float value)
                             { setValueAtOffset(index, offset, value); });
    // The bank text is set before loadDefaultPreset runs at the end of the constructor, so a
    // default preset from the bank can be found.
    factoryBank_.setText(loadFactoryBankText());
    // Declaration comes before everything that asks the store for counts or names: the host
    // parameters and the controller map below both depend on it.
    process_->declareParameters(parameters_);
    addHostParameters();
    controllerMap_.install(
        controllerMap_.loadFromSettings(settings_.get(), getParameterNames(parameters_)));
    process_->registerPartsets(partsetRegistry_);
    if (settings_ != nullptr)
        process_->loadSettings(settings_.get());
    process_->describeChannels(inputNames_, outputNames_);
    process_->buildGraph(static_cast<float>(getSampleRate()));

    // The pointer tables get their size once, here, so render only overwrites entries. The lower
    // bound of 0 matters because a negative count cast to size_t would become a huge size.
    inputPointers_.assign(static_cast<std::size_t>(std::max(0, process_->getInputCount())),
                          nullptr);
    outputPointers_.assign(static_cast<std::size_t>(std::max(0, process_->getOutputCount())),
                           nullptr);

    // The initial program comes first, so there is a defined state to fall back on when
    // loadDefaultPreset returns without loading anything.
    initialiseProgram();
    loadDefaultPreset();

    // Only now is everything that the timers reach complete.
    parameterBroadcaster_.start();
    stateBroadcaster_.start();
    midiLearn_.start();
}

PluginCore::~PluginCore()
{
    // The timers fire on the message thread, beside a host thread that may be destroying us;
    // calls posted to the message thread find the lifeline cut.
    parameterBroadcaster_.stop();
    stateBroadcaster_.stop();
    midiLearn_.stop();
    {
        // Taking the lock waits for a posted call that is already running. Calls that run later
        // find a null core and do nothing.
        const std::lock_guard hold(lifeline_->lock);
        lifeline_->core = nullptr;
    }
    // The loader's callback uses this object, so it is stopped before the settings are written and
    // the members are destroyed.
    loader_.stop(1000);
    if (settings_ != nullptr)
    {
        controllerMap_.saveToSettings(getParameterNames(parameters_), settings_.get());
        process_->saveSettings(settings_.get());
    }
}

juce::String PluginCore::loadFactoryBankText() const
{
    // Without the packages the factory bank is empty; the audio works all the same.
    try
    {
        // A missing resource gives a null pointer and a failing holder throws; both end in the
        // empty text below.
        if (const juce::String* text =
                StringResourceHolder::getInstance()->tryGet("plugin/default.xml"))
            return *text;
    }
    catch (const std::exception&)
    {
    }
    return {};
}

void PluginCore::loadDefaultPreset()
{
    // An empty id means that no default was chosen. A factory preset the user has deleted is not
    // brought back by being the default; in both cases the initial program stays.
    const juce::String id = settings::getDefaultPreset(settings_.get());
    if (id.isEmpty() || settings::getDeletedFactoryPresets(settings_.get()).contains(id))
        return;
    loadPresetQuietly(id, true);
}

void PluginCore::postToMessageThread(std::function<void(PluginCore&)> call)
{
    // The posted function holds a share of the lifeline rather than a pointer to the core, so it
    // may run after the core is destroyed. It keeps the lock for the whole call, which makes the
    // destructor wait until the call has finished.
    juce::MessageManager::callAsync(
        [lifeline = lifeline_, call = std::move(call)]
        {
            const std::lock_guard hold(lifeline->lock);
            if (lifeline->core != nullptr)
                call(*lifeline->core);
        });
}

void PluginCore::addHostParameters()
{
    juce::AudioProcessorParameterGroup group;
    // Only the exposed parameters reach the host, added in store order. hostParameter relies on
    // this, as it uses a store index directly as a position in the host's list.
    for (int i = 0; i < parameters_.getNumParameters(); ++i)
        group.addChild(std::make_unique<HostParameter>(
            parameters_, *this, i, HostParameter::idOf(parameters_.getName(i))));
    setParameterTree(std::move(group));
}

juce::AudioProcessorParameter* PluginCore::hostParameter(int index) const
{
    const auto& hosted = getParameters();
    // Internal parameters follow the exposed ones in the store, so their indices yield null here.
    // With 100 exposed parameters, index 100 is the first without a host parameter, and callers
    // treat it as nothing to do.
    return index >= 0 && index < hosted.size() ? hosted[index] : nullptr;
}

void PluginCore::announceParameters()
{
    // Sends each current value to the listeners without setting it again, for changes that reached
    // the store without passing through the host parameters.
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners(parameter->getValue());
}

// Audio path -----------------------------------------------------------------------------------

void PluginCore::prepareToPlay(double sampleRate, int samplesPerBlock)
{
    // A zero, negative or non-finite rate leaves the previous sampleRate_ in place.
    if (sampleRate > 0.0 && std::isfinite(sampleRate))
        sampleRate_ = static_cast<float>(sampleRate);
    const int inputs = getMainBusNumInputChannels();
    const int outputs = getMainBusNumOutputChannels();

    // JUCE's wrappers hold this lock around processBlock, so the layout and the channel switches
    // below cannot change in the middle of a block.
    const juce::ScopedLock lock(getCallbackLock());
    norl::AudioStreamHandle& engine = *process_->getEngine();
    engine.setSampleRate(sampleRate_);
    // The process is given a layout only when the channel counts differ from the last ones seen.
    if (inputs != hostInputs_ || outputs != hostOutputs_)
    {
        hostInputs_ = inputs;
        hostOutputs_ = outputs;
        process_->setChannelLayout(inputs, outputs);
    }
    // Engine channels beyond the host's are switched off, matching the null pointers that render
    // passes for them. With a mono host input and two engine inputs, input 0 is on and input 1 is
    // off.
    for (int i = 0; i < process_->getInputCount(); ++i)
        engine.setInputChannelEnabled(i, i < hostInputs_);
    for (int i = 0; i < process_->getOutputCount(); ++i)
        engine.setOutputChannelEnabled(i, i < hostOutputs_);
    process_->prepare(samplesPerBlock, sampleRate);
}

void PluginCore::releaseResources()
{
    const juce::ScopedLock lock(getCallbackLock());
    process_->release();
}

void PluginCore::reset()
{
    const juce::ScopedLock lock(getCallbackLock());
    process_->reset();
}

bool PluginCore::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const int in = layouts.getMainInputChannels();
    const int out = layouts.getMainOutputChannels();
    // Mono to mono, mono to stereo and stereo to stereo are accepted; stereo to mono is refused.
    return (in == 1 && out == 1) || (in == 1 && out == 2) || (in == 2 && out == 2);
}

void PluginCore::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    if (!midi.isEmpty())
        signalMidiIn();

    // Program changes are looked for before the busy check, so a request arriving in a block that
    // is not rendered still reaches the loader. The size test guarantees that data[1] exists, and
    // the 0x7F mask keeps the program within 0..127.
    if (presetModel_->isMidiProgramChangeEnabled())
        for (const auto message : midi)
            if (message.numBytes >= 2 && message.data[0] != kSysEx &&
                (message.data[0] & 0xF0) == kProgramChange)
                loader_.requestProgram(message.data[1] & 0x7F);

    if (isSuspended() || loader_.isBusy())
        // What is drained now reaches the engine with the next block that renders.
        eventQueue_.drainInto(blockEvents_);
    else
        render(buffer, midi);

    // The product sends no MIDI, and some wrappers echo whatever stays in the buffer.
    midi.clear();
}

void PluginCore::render(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    norl::AudioStreamHandle& engine = *process_->getEngine();
    const int frames = buffer.getNumSamples();
    // The transport is updated first, so the engine and the process know the host's position
    // before any event of this block is handled.
    transport_.update(getPlayHead(), engine, *process_, frames, sampleRate_);

    // Inputs and outputs of a channel share the host's memory: the engine reads its inputs
    // before it writes. Channels the host does not have were disabled when it prepared us.
    const int channels = buffer.getNumChannels();
    for (std::size_t i = 0; i < inputPointers_.size(); ++i)
    {
        const int c = static_cast<int>(i);
        // A channel must exist both in the prepared layout and in this particular buffer, which
        // may be narrower; otherwise the engine gets null.
        inputPointers_[i] = c < hostInputs_ && c < channels ? buffer.getWritePointer(c) : nullptr;
    }
    for (std::size_t i = 0; i < outputPointers_.size(); ++i)
    {
        const int c = static_cast<int>(i);
        outputPointers_[i] = c < hostOutputs_ && c < channels ? buffer.getWritePointer(c) : nullptr;
    }

    process_->beginBlock(buffer, midi);
    process_->setBlockInfo(frames, sampleRate_);
    const bool accumulate = process_->getAccumulateOutput();
    midiRouter_.route(midi, *process_, this);

    // Drained after the MIDI routing, so that events queued by this block's notes and controllers
    // are rendered in this block and not one block late.
    eventQueue_.drainInto(blockEvents_);
    engine.process(inputPointers_.data(), outputPointers_.data(), frames, blockEvents_, accumulate);
    // Emptied only after the engine has read the events; anything left here would be played again
    // in the next block.
    blockEvents_.clear();

    // Host channels beyond the engine's outputs still hold input samples, because inputs and
    // outputs share memory. With one engine output and a stereo host, channel 1 is silenced here.
    for (int c = process_->getOutputCount(); c < std::min(hostOutputs_, channels); ++c)
        buffer.clear(c, 0, frames);
    process_->endBlock(buffer, midi);
}

// ParameterChanger -----------------------------------------------------------------------------

void PluginCore::setParameterNotifyingHost(int index, float normalised)
{
    // Non-finite values stop here and never reach the host's automation. An index without a host
    // parameter is ignored.
    if (auto* parameter = hostParameter(index); parameter != nullptr && std::isfinite(normalised))
        parameter->setValueNotifyingHost(normalised);
}

void PluginCore::beginParameterChangeGesture(int index)
{
    if (auto* parameter = hostParameter(index))
        parameter->beginChangeGesture();
}

void PluginCore::endParameterChangeGesture(int index)
{
    if (auto* parameter = hostParameter(index))
        parameter->endChangeGesture();
}

void PluginCore::setValueAtOffset(int index, int sampleOffset, float normalised)
{
    // The store takes the sample offset first and the index second, the reverse of this method.
    // Both are int, so the compiler would not notice a swap.
    parameters_.setValue(sampleOffset, index, normalised);
}

void PluginCore::setObjectValue(int index, const InternalParameter& value)
{
    parameters_.setObjectValue(index, value);
}

// GetParameterValue ----------------------------------------------------------------------------

int PluginCore::getNumParameters() const
{
    return parameters_.getNumParameters();
}

int PluginCore::getNumInternalParameters() const
{
    return parameters_.getNumInternalParameters();
}

juce::String PluginCore::getName(int index) const
{
    return parameters_.getName(index);
}

float PluginCore::getValueForText(int index, const juce::String& text) const
{
    float parsed = 0.0f;
    // The process gets the first try, with the text lower-cased and stripped of leading spaces. If
    // it declines, the store parses the text exactly as it was typed.
    if (process_->parseText(index, text.toLowerCase().trimStart(), &parsed))
        return parsed;
    return parameters_.textToValue(index, text);
}

int PluginCore::getIndexForMembership(MembershipKey key) const
{
    return parameters_.getIndexForMembership(key);
}

MembershipKey PluginCore::getMembership(int index) const
{
    return parameters_.getMembership(index);
}

float PluginCore::getValue(int index) const
{
    return parameters_.getNormalisedValue(index);
}

float PluginCore::getDefaultValue(int index) const
{
    return parameters_.getDefaultNormalisedValue(index);
}

juce::String PluginCore::getDisplayText(int index) const
{
    // The store formats the value with its own scaling and unit, and the process then has the last
    // word on the text.
    return process_->decorateText(index, parameters_.getText(index));
}

std::shared_ptr<const InternalParameter> PluginCore::getCurrentObjectValue(int index) const
{
    return parameters_.getCurrentObjectValue(index);
}

const InternalParameter* PluginCore::getObjectValue(int index) const
{
    return parameters_.getObjectValue(index);
}

int PluginCore::getObjectValueVersion(int index) const
{
    return parameters_.getObjectValueVersion(index);
}

int PluginCore::getNumSteps(int index) const
{
    return parameters_.getNumSteps(index);
}

juce::String PluginCore::getStepText(int index, int step) const
{
    return PluginProcess::getVoicesText(index, step);
}

juce::String PluginCore::getTextForValue(int index, float displayValue) const
{
    return process_->getTextForValue(index, displayValue);
}

juce::String PluginCore::getStepDisplayText(int index, int step) const
{
    return process_->decorateText(index, getStepText(index, step));
}

// The store's owner ----------------------------------------------------------------------------

void PluginCore::forwardParameterToProcess(int index, int sampleOffset, float engineValue)
{
    // The store calls this on whichever thread changed the value, which can be the audio thread.
    // The value is already on the engine scale, and the first two arguments change places on the
    // way.
    process_->parameterChanged(sampleOffset, index, engineValue);
}

void PluginCore::forwardStringToProcess(int index, const InternalParameter& value)
{
    process_->objectParameterChanged(index, value);
}

// Commands and services ------------------------------------------------------------------------

bool PluginCore::handleCommand(int commandId, int arg)
{
    // The core's own ids come first, then the process, then the open editor; the first one that
    // handles the command ends the search.
    switch (commandId)
    {
    case kPreviousPreset:
        // The second argument tells the popups whether to commit. Commands that replace the
        // program close them uncommitted, while MIDI learn and compare keep what was entered.
        closeEditorDialogs(0, false);
        loadPreviousPreset();
        return true;
    case kNextPreset:
        closeEditorDialogs(0, false);
        loadNextPreset();
        return true;
    case kNewProgram:
        closeEditorDialogs(0, false);
        initialiseProgram();
        return true;
    case kMidiLearnOn:
    case kMidiLearnOff:
        closeEditorDialogs(0, true);
        setMidiLearnActive(commandId == kMidiLearnOn);
        return true;
    case kCompare:
        closeEditorDialogs(0, true);
        toggleCompare();
        return true;
    default:
        break;
    }
    if (process_->handleCommand(commandId, arg))
        return true;
    // The cast gives null both when no editor is open and when the editor takes no commands, so
    // either case ends in false.
    if (auto* editor = dynamic_cast<UICommandHandler*>(getActiveEditor()))
        return editor->handleCommand(commandId, arg);
    return false;
}

void PluginCore::closeEditorDialogs(int which, bool commit)
{
    if (auto* editor = dynamic_cast<PopupDialogController*>(getActiveEditor()))
        editor->closePopups(which, commit);
}

void PluginCore::setMidiLearnActive(bool on)
{
    // The old state is read before the switch, so the editor is asked to repaint only on a real
    // change. Turning learning on twice posts one record.
    const bool wasLearning = midiLearn_.isLearning();
    midiLearn_.setLearning(on);
    if (wasLearning == on)
        return;
    if (auto* editor = dynamic_cast<EditorUpdates*>(getActiveEditor()))
        editor->getControllerChangeSink().post(
            {.id = 0, .kind = ControllerChangeRecord::repaintEditor});
}

juce::AudioProcessorEditor* PluginCore::createEditor()
{
    // Without a maker there is no editor. JUCE's caller takes ownership of the returned one.
    return makeEditor_ ? makeEditor_(*this) : nullptr;
}

// Actions and undo -----------------------------------------------------------------------------

bool PluginCore::performAction(std::shared_ptr<const UndoAction> action, bool merge)
{
    // redo also performs the action for the first time. If it fails, neither the history nor the
    // modified flag is touched.
    if (action == nullptr || !action->redo())
        return false;
    addUndoStep(std::move(action), merge);
    return true;
}

bool PluginCore::performActionMarkingModified(std::shared_ptr<const UndoAction> action)
{
    if (action == nullptr || !action->redo())
        return false;
    // Marks the program as modified but records no step, so undo cannot take this action back.
    modifiedFlag_.set();
    return true;
}

void PluginCore::addUndoStep(std::shared_ptr<const UndoAction> action, bool merge)
{
    // The action must already have been carried out, as this only records it.
    modifiedFlag_.set();
    UndoStep step;
    step.setAction(std::move(action));
    undoHistory_.addStep(step, merge);
}

void PluginCore::addStep(const UndoStep& step, bool merge)
{
    // Unlike addUndoStep, this leaves the modified flag alone.
    undoHistory_.addStep(step, merge);
}

void PluginCore::undo()
{
    // Popups close without committing, so a half-finished entry does not add a change just before
    // the history moves.
    closeEditorDialogs(0, false);
    undoHistory_.undo();
}

void PluginCore::redo()
{
    closeEditorDialogs(0, false);
    undoHistory_.redo();
}

void PluginCore::controllerMoved(int position, int controller, float value) noexcept
{
    // The second part of the key is fixed at 1, so learning and applying look up the same entry
    // for a given controller.
    const MidiControlId key{controller, 1};
    midiLearn_.captureController(key);
    // Ends in setValueAtOffset through the target set in the constructor, with the position as the
    // sample offset. As the method is noexcept, an exception thrown on that path would terminate
    // the program.
    controllerMap_.applyController(position, key, value);
}

juce::String PluginCore::getEngineVersion() const
{
    const auto version = norl::AudioStreamHandle::getVersion();
    // The length is passed along, so the text need not end in a null character.
    return juce::String(version.data(), version.size());
}

float PluginCore::getCpuLoad() const
{
    return process_->getEngine()->getCpuLoad();
}

int PluginCore::getActiveVoiceCount() const
{
    return process_->getEngine()->getActiveVoiceCount();
}

norl::Module* PluginCore::getModule(int chain, int moduleId)
{
    return process_->getEngine()->getModule(chain, moduleId);
}

void* PluginCore::getModuleValue(int chain, int moduleId)
{
    return process_->getEngine()->getModuleValue(chain, moduleId);
}

void PluginCore::signalMidiIn()
{
    // The flag is set before the broadcaster is raised, so whoever reacts finds it set. Several
    // signals before the next read merge into one, which keeps the work on the audio thread small.
    midiIn_.exchange(1);
    stateBroadcaster_.raise();
}

void PluginCore::signalMidiOut()
{
    midiOut_.exchange(1);
    stateBroadcaster_.raise();
}

} // namespace velmora
