#include "tests/host/vst3_host.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace velmora::host
{
namespace
{

juce::String absolute(const std::string& path)
{
    return std::filesystem::absolute(path).lexically_normal().string();
}

juce::AudioChannelSet channelSet(int channels)
{
    return channels == 0 ? juce::AudioChannelSet::disabled()
                         : juce::AudioChannelSet::canonicalChannelSet(channels);
}

} // namespace

juce::PluginDescription Vst3Plugin::describe(const std::string& bundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, absolute(bundle));
    if (found.isEmpty())
        throw std::runtime_error("no VST3 plug-in in " + bundle);
    return *found.getFirst();
}

std::unique_ptr<Vst3Plugin> Vst3Plugin::load(const std::string& bundle)
{
    juce::VST3PluginFormat format;
    juce::String error;
    // The rate and block size are placeholders until prepare().
    auto instance = format.createInstanceFromDescription(describe(bundle), 44100.0, 512, error);
    if (instance == nullptr)
        throw std::runtime_error("cannot load " + bundle + ": " + error.toStdString());
    return std::unique_ptr<Vst3Plugin>(new Vst3Plugin(std::move(instance)));
}

Vst3Plugin::Vst3Plugin(std::unique_ptr<juce::AudioPluginInstance> instance)
    : instance_(std::move(instance))
{
}

Vst3Plugin::~Vst3Plugin()
{
    release();
}

bool Vst3Plugin::setLayout(int inputs, int outputs)
{
    release();
    auto layout = instance_->getBusesLayout();
    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return false;
    layout.inputBuses.getReference(0) = channelSet(inputs);
    layout.outputBuses.getReference(0) = channelSet(outputs);
    return instance_->setBusesLayout(layout);
}

void Vst3Plugin::prepare(double sampleRate, int maxBlockSize)
{
    if (maxBlockSize < 1)
        throw std::invalid_argument("the maximum block size must be positive");
    release();
    instance_->setNonRealtime(false);
    instance_->prepareToPlay(sampleRate, maxBlockSize);
    sampleRate_ = sampleRate;
    maxBlockSize_ = maxBlockSize;
    buffer_.setSize(std::max(numInputs(), numOutputs()), maxBlockSize);
    midi_.ensureSize(4096);
    prepared_ = true;
}

void Vst3Plugin::release()
{
    if (prepared_)
        instance_->releaseResources();
    prepared_ = false;
}

int Vst3Plugin::numInputs() const
{
    return instance_->getTotalNumInputChannels();
}

int Vst3Plugin::numOutputs() const
{
    return instance_->getTotalNumOutputChannels();
}

juce::AudioProcessorParameter* Vst3Plugin::find(std::string_view name) const
{
    const juce::String wanted(name.data(), name.size());
    for (auto* parameter : instance_->getParameters())
        if (parameter->getName(1024) == wanted)
            return parameter;
    return nullptr;
}

std::vector<std::string> Vst3Plugin::parameterNames() const
{
    std::vector<std::string> names;
    for (auto* parameter : instance_->getParameters())
        names.push_back(parameter->getName(1024).toStdString());
    return names;
}

bool Vst3Plugin::setParameter(std::string_view name, float normalised)
{
    auto* parameter = find(name);
    if (parameter == nullptr)
        return false;
    parameter->setValue(normalised);
    return true;
}

std::optional<float> Vst3Plugin::parameterValue(std::string_view name) const
{
    const auto* parameter = find(name);
    return parameter != nullptr ? std::optional(parameter->getValue()) : std::nullopt;
}

void Vst3Plugin::sendMidi(MidiEvent event)
{
    midi_.addEvent(event.bytes.data(), static_cast<int>(event.bytes.size()), event.frame);
}

std::vector<MidiEvent> Vst3Plugin::takeMidiOutput()
{
    return std::exchange(midiOutput_, {});
}

void Vst3Plugin::process(const float* const* inputs, float* const* outputs, int frames)
{
    if (!prepared_)
        throw std::logic_error("process() before prepare()");
    if (frames < 1 || frames > maxBlockSize_)
        throw std::invalid_argument("block of " + std::to_string(frames) +
                                    " frames, the maximum is " + std::to_string(maxBlockSize_));
    for (const auto meta : midi_)
        if (meta.samplePosition >= frames)
            throw std::invalid_argument("MIDI event at frame " +
                                        std::to_string(meta.samplePosition) + " of a block of " +
                                        std::to_string(frames));

    buffer_.setSize(buffer_.getNumChannels(), frames, false, false, true);
    buffer_.clear();
    for (int c = 0; c < numInputs(); ++c)
        buffer_.copyFrom(c, 0, inputs[c], frames);

    instance_->processBlock(buffer_, midi_);

    for (const auto meta : midi_)
        midiOutput_.push_back({meta.samplePosition, {meta.data, meta.data + meta.numBytes}});
    midi_.clear();
    for (int c = 0; c < numOutputs(); ++c)
        std::copy_n(buffer_.getReadPointer(c), frames, outputs[c]);
}

std::string Vst3Plugin::saveState()
{
    juce::MemoryBlock block;
    instance_->getStateInformation(block);
    return {static_cast<const char*>(block.getData()), block.getSize()};
}

bool Vst3Plugin::restoreState(const std::string& state)
{
    const auto size = static_cast<int>(state.size());
    // JUCE's host wraps the plug-in's own state in an XML container.
    const auto container = juce::AudioProcessor::getXmlFromBinary(state.data(), size);
    if (container == nullptr || !container->hasTagName("VST3PluginState"))
        return false;
    instance_->setStateInformation(state.data(), size);
    return true;
}

std::string Vst3Plugin::pluginState(const std::string& container)
{
    const auto head = juce::AudioProcessor::getXmlFromBinary(container.data(),
                                                             static_cast<int>(container.size()));
    const juce::XmlElement* component =
        head == nullptr ? nullptr : head->getChildByName("IComponent");
    juce::MemoryBlock block;
    if (component == nullptr || !block.fromBase64Encoding(component->getAllSubText()))
        return {};
    std::string state(static_cast<const char*>(block.getData()), block.getSize());

    // The wrapper's trailer: 8 zero bytes, its data, the data's size in 8 bytes, the marker.
    const std::string marker = "JUCEPrivateData";
    if (state.size() < marker.size() + 16 || !state.ends_with(marker))
        return state;
    std::uint64_t privateSize = 0;
    std::memcpy(&privateSize, state.data() + state.size() - marker.size() - 8, 8);
    const std::uint64_t trailer = 8 + privateSize + 8 + marker.size();
    if (trailer > state.size())
        return {};
    state.resize(state.size() - trailer);
    return state;
}

std::string Vst3Plugin::containerFor(const std::string& state)
{
    juce::XmlElement head("VST3PluginState");
    head.createNewChildElement("IComponent")
        ->addTextElement(juce::MemoryBlock(state.data(), state.size()).toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(head, block);
    return {static_cast<const char*>(block.getData()), block.getSize()};
}

} // namespace velmora::host
