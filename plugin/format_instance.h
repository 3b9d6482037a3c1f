#pragma once

#include "plugin/message_thread.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>
#include <string>

namespace velmora
{

/// What sets one format's module apart from another's instances: the processor it makes and
/// the name its About box gives the format.
struct ModuleFormat
{
    /// JUCE's wrapper type for the processor; wrapperType_Undefined for a format JUCE has none
    /// for.
    juce::AudioProcessor::WrapperType wrapper;
    /// What the About box calls the format.
    const char* formatName;
    /// Makes the processor; null or an exception when it cannot.
    std::unique_ptr<juce::AudioProcessor> (*makeProcessor)();
};

/// The processor of `format`, made with its JUCE wrapper type and told its format's name;
/// throws std::runtime_error when none can be made. JUCE must be initialised.
std::unique_ptr<juce::AudioProcessor> makeFormatProcessor(const ModuleFormat& format);

/// One plug-in instance as the Audio Unit and RTAS layers hold it: JUCE and its message thread
/// kept running, the processor made as its format, its bus layout, and the block buffer that
/// the host's channels are copied through. The calls that both formats' hosts make
/// (initialise, render, MIDI, state) are here, in the hosts' own unsigned counts; each format
/// answers the Outcome with its own status.
///
/// Threads: construction, `initialize`, the state calls and destruction run on the host's
/// thread; `midiEvent` and `render` on its render thread, one call at a time, never beside
/// `initialize`.
class FormatInstance
{
public:
    enum class Outcome
    {
        done,
        formatNotSupported,
        uninitialized,
        tooManyFrames,
    };

    /// Makes the processor of `format`; throws std::runtime_error when none can be made.
    explicit FormatInstance(const ModuleFormat& format);
    ~FormatInstance();

    FormatInstance(const FormatInstance&) = delete;
    FormatInstance& operator=(const FormatInstance&) = delete;

    juce::AudioProcessor& processor() noexcept { return *processor_; }

    /// Sets `inputs` in and `outputs` out (2 and 2, 1 and 1, or 1 and 2) and prepares for blocks
    /// of at most `maxFrames` frames. formatNotSupported, and unprepared, for other counts, a
    /// `maxFrames` of 0 or above 2^20, a rate that is not positive, or a layout the processor
    /// refuses.
    Outcome initialize(double sampleRate, std::uint32_t maxFrames, std::uint32_t inputs,
                       std::uint32_t outputs);
    bool isPrepared() const noexcept { return maxFrames_ > 0; }

    /// One block of `frames` frames; `inputs` and `outputs` hold the initialised number of
    /// channels. The outputs start as a copy of the inputs (a second output of a mono input
    /// starts silent); a suspended processor leaves them so. uninitialized before `initialize`,
    /// tooManyFrames beyond its `maxFrames`; 0 frames do nothing.
    Outcome render(std::uint32_t frames, const float* const* inputs,
                   float* const* outputs) noexcept;
    /// Queues a MIDI message (its length from the status byte; the bytes as they came, a value
    /// above 0xFF as 0xFF, so that the processor ignores whatever is not MIDI) at frame `offset`
    /// of the next block, the block's last frame at the most; dropped when the block's room for
    /// MIDI is full. uninitialized before `initialize`.
    Outcome midiEvent(std::uint32_t status, std::uint32_t data1, std::uint32_t data2,
                      std::uint32_t offset) noexcept;

    /// The processor's state block.
    std::string saveState();
    /// Gives the processor a state block; false, changing nothing, for one too large for it.
    bool restoreState(const std::string& state);

private:
    juce::ScopedJuceInitialiser_GUI juce_;
    MessageThreadHold messageThread_;
    std::unique_ptr<juce::AudioProcessor> processor_;
    juce::AudioBuffer<float> buffer_;
    juce::MidiBuffer midi_;
    int midiBytes_ = 0; ///< what midi_ holds, within the room it reserved
    int inputs_ = 0;
    int outputs_ = 0;
    int maxFrames_ = 0;
};

} // namespace velmora
