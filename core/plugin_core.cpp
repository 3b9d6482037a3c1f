#include "core/plugin_core.h"

#include "core/parameters/host_parameter.h"

#include <cmath>

namespace velmora
{

namespace
{

/// Command ids that the processor handles itself.
enum Command : int
{
    kNewProgram = 1003,
};

ProcessServices servicesOf(PluginCore& core, EventQueue& queue, ParameterManager& parameters,
                           AsyncBroadcaster& parameterBroadcaster)
{
    ProcessServices services{queue};
    services.coreCallback = &core;
    services.parameterChanger = &core;
    services.parameterManager = &parameters;
    services.parameterReader = &core;
    services.parameterBroadcaster = &parameterBroadcaster;
    return services;
}

} // namespace

PluginCore::PluginCore()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true))
{
    blockEvents_.reserve(EventQueue::kDefaultCapacity);
    process_ = std::make_unique<PluginProcess>(
        servicesOf(*this, eventQueue_, parameters_, parameterBroadcaster_));

    process_->declareParameters(parameters_);
    addHostParameters();
    process_->describeChannels(inputNames_, outputNames_);
    process_->buildGraph(static_cast<float>(getSampleRate()));

    inputPointers_.assign(static_cast<std::size_t>(std::max(0, process_->getInputCount())),
                          nullptr);
    outputPointers_.assign(static_cast<std::size_t>(std::max(0, process_->getOutputCount())),
                           nullptr);

    initialiseProgram();

    // Only now is everything that the broadcasters' listeners reach complete.
    parameterBroadcaster_.start();
    stateBroadcaster_.start();
}

PluginCore::~PluginCore()
{
    // The timers fire on the message thread, beside a host thread that may be destroying us.
    parameterBroadcaster_.stop();
    stateBroadcaster_.stop();
}

void PluginCore::addHostParameters()
{
    juce::AudioProcessorParameterGroup group;
    for (int i = 0; i < parameters_.getNumParameters(); ++i)
        group.addChild(std::make_unique<HostParameter>(
            parameters_, *this, i, HostParameter::idOf(parameters_.getName(i))));
    setParameterTree(std::move(group));
}

juce::AudioProcessorParameter* PluginCore::hostParameter(int index) const
{
    const auto& hosted = getParameters();
    return index >= 0 && index < hosted.size() ? hosted[index] : nullptr;
}

// Audio path -----------------------------------------------------------------------------------

void PluginCore::prepareToPlay(double sampleRate, int samplesPerBlock)
{
    if (sampleRate > 0.0 && std::isfinite(sampleRate))
        sampleRate_ = static_cast<float>(sampleRate);
    const int inputs = getMainBusNumInputChannels();
    const int outputs = getMainBusNumOutputChannels();

    const juce::ScopedLock lock(getCallbackLock());
    norl::AudioStreamHandle& engine = *process_->getEngine();
    engine.setSampleRate(sampleRate_);
    if (inputs != hostInputs_ || outputs != hostOutputs_)
    {
        hostInputs_ = inputs;
        hostOutputs_ = outputs;
        process_->setChannelLayout(inputs, outputs);
    }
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
    return (in == 1 && out == 1) || (in == 1 && out == 2) || (in == 2 && out == 2);
}

void PluginCore::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    if (!midi.isEmpty())
        signalMidiIn();

    if (isSuspended())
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
    transport_.update(getPlayHead(), engine, *process_, frames, sampleRate_);

    // Inputs and outputs of a channel share the host's memory: the engine reads its inputs
    // before it writes. Channels the host does not have were disabled when it prepared us.
    const int channels = buffer.getNumChannels();
    for (std::size_t i = 0; i < inputPointers_.size(); ++i)
    {
        const int c = static_cast<int>(i);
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
    midiRouter_.route(midi, *process_);

    eventQueue_.drainInto(blockEvents_);
    engine.process(inputPointers_.data(), outputPointers_.data(), frames, blockEvents_, accumulate);
    blockEvents_.clear();

    for (int c = process_->getOutputCount(); c < std::min(hostOutputs_, channels); ++c)
        buffer.clear(c, 0, frames);
    process_->endBlock(buffer, midi);
}

// Programs -------------------------------------------------------------------------------------

bool PluginCore::initialiseProgram()
{
    suspendProcessing(true);
    process_->onProgramLoaded();
    for (int i = 0; i < parameters_.getNumParameters(); ++i)
        setValueAtOffset(i, 0, parameters_.getDefaultValue(i));
    modifiedFlag_.clear();
    eventQueue_.push(norl::Event().initResort());
    suspendProcessing(false);
    updateHostDisplay();
    return true;
}

// ParameterChanger -----------------------------------------------------------------------------

void PluginCore::setParameterNotifyingHost(int index, float normalised)
{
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
    process_->parameterChanged(sampleOffset, index, engineValue);
}

void PluginCore::forwardStringToProcess(int index, const InternalParameter& value)
{
    process_->objectParameterChanged(index, value);
}

// Commands and services ------------------------------------------------------------------------

bool PluginCore::handleCommand(int commandId, int arg)
{
    if (commandId == kNewProgram)
        return initialiseProgram();
    return process_->handleCommand(commandId, arg);
}

juce::String PluginCore::getEngineVersion() const
{
    const auto version = norl::AudioStreamHandle::getVersion();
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
    midiIn_.exchange(1);
    stateBroadcaster_.raise();
}

void PluginCore::signalMidiOut()
{
    midiOut_.exchange(1);
    stateBroadcaster_.raise();
}

} // namespace velmora
