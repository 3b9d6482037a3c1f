#pragma once

#include "plugin/message_thread.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>

namespace velmora
{

/// One plug-in instance as the Audio Unit and RTAS layers hold it: JUCE and its message thread
/// kept running, the processor made as that format, its bus layout, and the block buffer that
/// the host's channels are copied through.
///
/// Threads: construction, `prepare`, the state calls and destruction run on the host's thread;
/// `addMidi` and `render` on its render thread, one call at a time, never beside `prepare`.
class FormatInstance
{
public:
    /// Makes the processor with JUCE's wrapper type `wrapper`; `formatName` is what its About
    /// box calls the format. Throws std::runtime_error when no processor can be made.
    FormatInstance(juce::AudioProcessor::WrapperType wrapper, const juce::String& formatName);
    ~FormatInstance();

    FormatInstance(const FormatInstance&) = delete;
    FormatInstance& operator=(const FormatInstance&) = delete;

    juce::AudioProcessor& processor() noexcept { return *processor_; }

    /// Sets `inputs` in and `outputs` out (1 or 2 each) and prepares for blocks of at most
    /// `maxFrames` frames; false, and unprepared, when the processor refuses the layout.
    bool prepare(double sampleRate, int maxFrames, int inputs, int outputs);
    bool isPrepared() const noexcept { return maxFrames_ > 0; }
    int maxFrames() const noexcept { return maxFrames_; }

    /// Queues a short MIDI message at `frame` of the next block; dropped when the block's
    /// room for MIDI is full.
    void addMidi(const std::uint8_t* bytes, int size, int frame) noexcept;
    /// One block of `frames` (1 to maxFrames()) frames; `inputs` and `outputs` hold the
    /// prepared number of channels. The outputs start as a copy of the inputs (a second output
    /// of a mono input starts silent); a suspended processor leaves them so.
    void render(int frames, const float* const* inputs, float* const* outputs) noexcept;

    juce::MemoryBlock getState();
    void setState(const void* data, int size);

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
