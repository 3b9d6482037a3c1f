/*
 * Drives a JUCE plug-in instance as an offline host would, one block at a time. A
 * prepared/unprepared flag governs the life cycle: changing the layout releases the instance, and
 * process() refuses to run until prepare() has sized the buffers. Queued MIDI and copied input
 * audio go through one in-place call of the plug-in, whose results replace them and are then
 * copied out to the caller and to a queue of emitted MIDI.
 */
#include "tests/host/juce_hosted_plugin.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace velmora::host
{
namespace
{

// Zero channels means a disabled bus, 1 gives mono and 2 gives stereo.
juce::AudioChannelSet channelSet(int channels)
{
    return channels == 0 ? juce::AudioChannelSet::disabled()
                         : juce::AudioChannelSet::canonicalChannelSet(channels);
}

} // namespace

JuceHostedPlugin::JuceHostedPlugin(std::unique_ptr<juce::AudioPluginInstance> instance)
    : instance_(std::move(instance))
{
}

JuceHostedPlugin::~JuceHostedPlugin()
{
    // The resources are released while instance_ still exists; without a prior prepare() this does
    // nothing.
    release();
}

bool JuceHostedPlugin::setLayout(int inputs, int outputs)
{
    // JUCE wants a layout changed only while the processor is unprepared.
    release();
    auto layout = instance_->getBusesLayout();
    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return false;
    // Only the main buses, at index 0, are changed; further buses keep the layout they have.
    layout.inputBuses.getReference(0) = channelSet(inputs);
    layout.outputBuses.getReference(0) = channelSet(outputs);
    return instance_->setBusesLayout(layout);
}

void JuceHostedPlugin::prepare(double sampleRate, int maxBlockSize)
{
    if (maxBlockSize < 1)
        throw std::invalid_argument("the maximum block size must be positive");
    release();
    instance_->setNonRealtime(false);
    instance_->prepareToPlay(sampleRate, maxBlockSize);
    sampleRate_ = sampleRate;
    maxBlockSize_ = maxBlockSize;
    // processBlock() works in place, so the buffer needs room for the larger side: 1 input and 2
    // outputs make 2 channels.
    buffer_.setSize(std::max(numInputs(), numOutputs()), maxBlockSize);
    midi_.ensureSize(4096);
    prepared_ = true;
}

void JuceHostedPlugin::release()
{
    // The flag pairs one releaseResources() with one prepareToPlay(), so repeated calls do no
    // harm.
    if (prepared_)
        instance_->releaseResources();
    prepared_ = false;
}

std::string JuceHostedPlugin::formatName() const
{
    return instance_->getPluginDescription().pluginFormatName.toStdString();
}

int JuceHostedPlugin::numInputs() const
{
    return instance_->getTotalNumInputChannels();
}

int JuceHostedPlugin::numOutputs() const
{
    return instance_->getTotalNumOutputChannels();
}

juce::AudioProcessorParameter* JuceHostedPlugin::find(std::string_view name) const
{
    // The length is passed along because a string_view need not end in a null character.
    const juce::String wanted(name.data(), name.size());
    for (auto* parameter : instance_->getParameters())
        if (parameter->getName(1024) == wanted)
            return parameter;
    return nullptr;
}

std::vector<std::string> JuceHostedPlugin::parameterNames() const
{
    std::vector<std::string> names;
    for (auto* parameter : instance_->getParameters())
        names.push_back(parameter->getName(1024).toStdString());
    return names;
}

bool JuceHostedPlugin::setParameter(std::string_view name, float normalised)
{
    auto* parameter = find(name);
    if (parameter == nullptr)
        return false;
    parameter->setValue(normalised);
    return true;
}

std::optional<float> JuceHostedPlugin::parameterValue(std::string_view name) const
{
    const auto* parameter = find(name);
    return parameter != nullptr ? std::optional(parameter->getValue()) : std::nullopt;
}

void JuceHostedPlugin::sendMidi(MidiEvent event)
{
    midi_.addEvent(event.bytes.data(), static_cast<int>(event.bytes.size()), event.frame);
}

std::vector<MidiEvent> JuceHostedPlugin::takeMidiOutput()
{
    return std::exchange(midiOutput_, {});
}

void JuceHostedPlugin::process(const float* const* inputs, float* const* outputs, int frames)
{
    if (!prepared_)
        throw std::logic_error("process() before prepare()");
    if (frames < 1 || frames > maxBlockSize_)
        throw std::invalid_argument("block of " + std::to_string(frames) +
                                    " frames, the maximum is " + std::to_string(maxBlockSize_));
    // Frames count from the start of the block, so a block of 512 takes events up to frame 511.
    for (const auto meta : midi_)
        if (meta.samplePosition >= frames)
            throw std::invalid_argument("MIDI event at frame " +
                                        std::to_string(meta.samplePosition) + " of a block of " +
                                        std::to_string(frames));

    // The last argument keeps the allocation made in prepare(), which a shorter block fits into.
    // The channel then reports exactly `frames` samples to the plug-in.
    buffer_.setSize(buffer_.getNumChannels(), frames, false, false, true);
    // Output channels without a matching input start silent instead of holding the last block's
    // audio.
    buffer_.clear();
    for (int c = 0; c < numInputs(); ++c)
        buffer_.copyFrom(c, 0, inputs[c], frames);

    instance_->processBlock(buffer_, midi_);

    // After the call midi_ holds what the plug-in left in it. Positions stay relative to their own
    // block, so events from several blocks can carry the same frame.
    for (const auto meta : midi_)
        midiOutput_.push_back({meta.samplePosition, {meta.data, meta.data + meta.numBytes}});
    // Otherwise the plug-in's output would be its input in the next block.
    midi_.clear();
    for (int c = 0; c < numOutputs(); ++c)
        std::copy_n(buffer_.getReadPointer(c), frames, outputs[c]);
}

std::string JuceHostedPlugin::saveState()
{
    juce::MemoryBlock block;
    instance_->getStateInformation(block);
    // The explicit size keeps zero bytes inside the binary state.
    return {static_cast<const char*>(block.getData()), block.getSize()};
}

bool JuceHostedPlugin::restoreState(const std::string& state)
{
    if (state.empty())
        return false;
    // setStateInformation() returns nothing, so true says only that the bytes were handed over.
    instance_->setStateInformation(state.data(), static_cast<int>(state.size()));
    return true;
}

} // namespace velmora::host
