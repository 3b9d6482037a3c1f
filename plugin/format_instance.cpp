/*
 * Makes a processor for a given format and drives it through preparation, MIDI, audio and state
 * calls. A positive maxFrames_ marks the instance as prepared; midiEvent and render refuse to work
 * without it. MIDI collects in midi_ until the next render that processes frames, which copies the
 * host's inputs into buffer_, processes them in place and copies the result out.
 */
#include "plugin/format_instance.h"

#include "core/plugin_core.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace velmora
{

namespace
{

/// Room for the MIDI of one block, reserved up front so that queuing never allocates.
constexpr int kMidiBytes = 8192;
/// What MidiBuffer stores before each message: its frame and its size.
constexpr int kMidiHeaderBytes = static_cast<int>(sizeof(std::int32_t) + sizeof(std::uint16_t));

/// The largest block a host may announce.
constexpr std::uint32_t kMaxFrames = 1u << 20;

/// JUCE's wrapper type for the processors made while it lives.
class ScopedWrapperType
{
public:
    // JUCE's AudioProcessor constructor reads this setting, so it has to be in place before the
    // processor is made.
    explicit ScopedWrapperType(juce::AudioProcessor::WrapperType wrapper)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin(wrapper);
    }
    // Runs also when making the processor throws, so a later processor cannot inherit this wrapper
    // type.
    ~ScopedWrapperType()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    }
    ScopedWrapperType(const ScopedWrapperType&) = delete;
    ScopedWrapperType& operator=(const ScopedWrapperType&) = delete;
};

// Any count but 1 gives stereo; initialize admits only 1 and 2 before calling this.
juce::AudioChannelSet channelSet(int channels)
{
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

} // namespace

std::unique_ptr<juce::AudioProcessor> makeFormatProcessor(const ModuleFormat& format)
{
    std::unique_ptr<juce::AudioProcessor> processor;
    {
        const ScopedWrapperType wrapper(format.wrapper);
        processor = format.makeProcessor();
    }
    if (processor == nullptr)
        throw std::runtime_error("the plug-in made no processor");
    // Only a PluginCore has a format name to set; another kind of processor is returned as it is.
    if (auto* core = dynamic_cast<PluginCore*>(processor.get()))
        core->formatName = format.formatName;
    return processor;
}

FormatInstance::FormatInstance(const ModuleFormat& format) : processor_(makeFormatProcessor(format))
{
    midi_.ensureSize(kMidiBytes);
}

FormatInstance::~FormatInstance()
{
    if (isPrepared())
        processor_->releaseResources();
    // The processor goes first, while JUCE and its message thread are still held: juce_ and
    // messageThread_ are destroyed only after this body.
    processor_.reset();
}

FormatInstance::Outcome FormatInstance::initialize(double sampleRate, std::uint32_t maxFrames,
                                                   std::uint32_t inputs, std::uint32_t outputs)
{
    if (isPrepared())
        processor_->releaseResources();
    // Cleared before any check and set again only at the very end, so a refusal or an exception on
    // the way leaves the instance unprepared.
    maxFrames_ = 0;
    const bool channelsKnown = (inputs == 1 || inputs == 2) && (outputs == 1 || outputs == 2);
    // Written as a negation so that a NaN rate is refused too. The frame limit also ensures that
    // the later conversion to int fits.
    if (!channelsKnown || maxFrames == 0 || maxFrames > kMaxFrames || !(sampleRate > 0.0))
        return Outcome::formatNotSupported;

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(channelSet(static_cast<int>(inputs)));
    layout.outputBuses.add(channelSet(static_cast<int>(outputs)));
    if (!processor_->setBusesLayout(layout))
        return Outcome::formatNotSupported;

    inputs_ = static_cast<int>(inputs);
    outputs_ = static_cast<int>(outputs);
    const auto frames = static_cast<int>(maxFrames);
    // The same channels carry input and output, so the larger count is needed: mono in and stereo
    // out takes two.
    buffer_.setSize(std::max(inputs_, outputs_), frames);
    processor_->setRateAndBufferSizeDetails(sampleRate, frames);
    processor_->prepareToPlay(sampleRate, frames);
    maxFrames_ = frames;
    return Outcome::done;
}

FormatInstance::Outcome FormatInstance::midiEvent(std::uint32_t status, std::uint32_t data1,
                                                  std::uint32_t data2,
                                                  std::uint32_t offset) noexcept
{
    if (!isPrepared())
        return Outcome::uninitialized;
    // The bytes go on as they came; the processor ignores a message that is not MIDI. A value
    // too large for a byte becomes 0xFF, which is no data byte (and, as status, no channel
    // message) either, rather than losing its high bits and passing for MIDI.
    const auto byte = [](std::uint32_t value)
    { return static_cast<std::uint8_t>(std::min<std::uint32_t>(value, 0xff)); };
    const std::uint8_t bytes[] = {byte(status), byte(data1), byte(data2)};
    const int size = juce::MidiMessage::getMessageLengthFromFirstByte(bytes[0]);
    // A three-byte message takes 9 bytes with its 6-byte header, so 910 of them fill 8190 of the
    // 8192 and the next is dropped. The host still gets done, as a full queue is not reported as
    // an error.
    if (size <= 0 || midiBytes_ + kMidiHeaderBytes + size > kMidiBytes)
        return Outcome::done;
    const auto last = static_cast<std::uint32_t>(maxFrames_ - 1);
    // The minimum is taken unsigned, before the conversion, so a huge offset cannot turn negative.
    // With a maxFrames_ of 512, offset 600 lands on frame 511.
    midi_.addEvent(bytes, size, static_cast<int>(std::min(offset, last)));
    midiBytes_ += kMidiHeaderBytes + size;
    return Outcome::done;
}

FormatInstance::Outcome FormatInstance::render(std::uint32_t frameCount, const float* const* inputs,
                                               float* const* outputs) noexcept
{
    if (!isPrepared())
        return Outcome::uninitialized;
    if (frameCount > static_cast<std::uint32_t>(maxFrames_))
        return Outcome::tooManyFrames;
    // Returns before the queue is cleared, so MIDI already queued waits for the next block that
    // has frames.
    if (frameCount == 0)
        return Outcome::done;
    const auto frames = static_cast<int>(frameCount);
    const int channels = buffer_.getNumChannels();
    // All inputs are copied before any output is written, so a host may pass the same memory for
    // both.
    for (int channel = 0; channel < channels; ++channel)
    {
        if (channel < inputs_)
            buffer_.copyFrom(channel, 0, inputs[channel], frames);
        else
            buffer_.clear(channel, 0, frames);
    }
    {
        // JUCE changes the suspended state under this same lock, so the answer of isSuspended
        // holds until the block is done.
        const juce::ScopedLock lock(processor_->getCallbackLock());
        if (!processor_->isSuspended())
        {
            // A view of the first `frames` frames, without allocating.
            juce::AudioBuffer<float> block(buffer_.getArrayOfWritePointers(), channels, frames);
            processor_->processBlock(block, midi_);
        }
    }
    // Done for a suspended processor as well, so messages do not pile up and sound late. The byte
    // count must be reset together with the buffer, or the room check in midiEvent would go wrong.
    midi_.clear();
    midiBytes_ = 0;
    for (int channel = 0; channel < outputs_; ++channel)
        juce::FloatVectorOperations::copy(outputs[channel], buffer_.getReadPointer(channel),
                                          frames);
    return Outcome::done;
}

std::string FormatInstance::saveState()
{
    juce::MemoryBlock state;
    processor_->getStateInformation(state);
    // Built from pointer and size because the state is binary and may contain zero bytes.
    return {static_cast<const char*>(state.getData()), state.getSize()};
}

bool FormatInstance::restoreState(const std::string& state)
{
    // JUCE takes the size as an int, so a larger block is refused before the conversion could
    // change its value.
    if (state.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    processor_->setStateInformation(state.data(), static_cast<int>(state.size()));
    return true;
}

} // namespace velmora
