#include "plugin/format_instance.h"

#include "core/plugin_core.h"
#include "plugin/plugin_filter.h"

#include <algorithm>
#include <stdexcept>

namespace velmora
{

namespace
{

/// Room for the MIDI of one block, reserved up front so that queuing never allocates.
constexpr int kMidiBytes = 8192;
/// What MidiBuffer stores before each message: its frame and its size.
constexpr int kMidiHeaderBytes = static_cast<int>(sizeof(std::int32_t) + sizeof(std::uint16_t));

std::unique_ptr<juce::AudioProcessor> makeProcessor(juce::AudioProcessor::WrapperType wrapper)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin(wrapper);
    std::unique_ptr<juce::AudioProcessor> processor(createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    if (processor == nullptr)
        throw std::runtime_error("the plug-in made no processor");
    return processor;
}

juce::AudioChannelSet channelSet(int channels)
{
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

} // namespace

FormatInstance::FormatInstance(juce::AudioProcessor::WrapperType wrapper,
                               const juce::String& formatName)
    : processor_(makeProcessor(wrapper))
{
    if (auto* core = dynamic_cast<PluginCore*>(processor_.get()))
        core->formatName = formatName;
    midi_.ensureSize(kMidiBytes);
}

FormatInstance::~FormatInstance()
{
    if (isPrepared())
        processor_->releaseResources();
    processor_.reset();
}

bool FormatInstance::prepare(double sampleRate, int maxFrames, int inputs, int outputs)
{
    if (isPrepared())
        processor_->releaseResources();
    maxFrames_ = 0;
    const bool channelsKnown = (inputs == 1 || inputs == 2) && (outputs == 1 || outputs == 2);
    if (!channelsKnown || maxFrames <= 0 || !(sampleRate > 0.0))
        return false;

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(channelSet(inputs));
    layout.outputBuses.add(channelSet(outputs));
    if (!processor_->setBusesLayout(layout))
        return false;

    inputs_ = inputs;
    outputs_ = outputs;
    buffer_.setSize(std::max(inputs, outputs), maxFrames);
    processor_->setRateAndBufferSizeDetails(sampleRate, maxFrames);
    processor_->prepareToPlay(sampleRate, maxFrames);
    maxFrames_ = maxFrames;
    return true;
}

void FormatInstance::addMidi(const std::uint8_t* bytes, int size, int frame) noexcept
{
    if (size <= 0 || midiBytes_ + kMidiHeaderBytes + size > kMidiBytes)
        return;
    midi_.addEvent(bytes, size, frame);
    midiBytes_ += kMidiHeaderBytes + size;
}

void FormatInstance::render(int frames, const float* const* inputs, float* const* outputs) noexcept
{
    const int channels = buffer_.getNumChannels();
    for (int channel = 0; channel < channels; ++channel)
    {
        if (channel < inputs_)
            buffer_.copyFrom(channel, 0, inputs[channel], frames);
        else
            buffer_.clear(channel, 0, frames);
    }
    {
        const juce::ScopedLock lock(processor_->getCallbackLock());
        if (!processor_->isSuspended())
        {
            // A view of the first `frames` frames, without allocating.
            juce::AudioBuffer<float> block(buffer_.getArrayOfWritePointers(), channels, frames);
            processor_->processBlock(block, midi_);
        }
    }
    midi_.clear();
    midiBytes_ = 0;
    for (int channel = 0; channel < outputs_; ++channel)
        juce::FloatVectorOperations::copy(outputs[channel], buffer_.getReadPointer(channel),
                                          frames);
}

juce::MemoryBlock FormatInstance::getState()
{
    juce::MemoryBlock state;
    processor_->getStateInformation(state);
    return state;
}

void FormatInstance::setState(const void* data, int size)
{
    processor_->setStateInformation(data, size);
}

} // namespace velmora
