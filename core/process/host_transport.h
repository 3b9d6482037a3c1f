#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace norl
{
class AudioStreamHandle;
}

namespace velmora
{

class ProcessBase;

/// The host position of the last block, as the processor keeps it. Starts at 120 bpm in 4/4,
/// stopped, at position 0.
class VEXAudioPlayHead final : public juce::AudioPlayHead
{
public:
    VEXAudioPlayHead() { record_.resetToDefault(); }

    juce::Optional<PositionInfo> getPosition() const override;

    /// For reading and writing by the processor, on the audio thread.
    CurrentPositionInfo& record() noexcept { return record_; }
    const CurrentPositionInfo& record() const noexcept { return record_; }

private:
    CurrentPositionInfo record_;
};

/// Copies the host's transport into the engine once per rendered block. While the host is
/// stopped, or plays without moving, the engine's position runs on by itself from the last
/// position, block by block, and wraps at the process object's transport cycle.
///
/// Audio thread only. Allocates nothing.
class HostTransport
{
public:
    /// `playHead` is the host's, null when it gives none (the engine's transport then stays as
    /// it was); `frames` is the block's length and `sampleRate` the prepared rate.
    void update(juce::AudioPlayHead* playHead, norl::AudioStreamHandle& engine,
                const ProcessBase& process, int frames, float sampleRate);

    const VEXAudioPlayHead& snapshot() const noexcept { return snapshot_; }

private:
    VEXAudioPlayHead snapshot_;
    /// Frames of the last block whose position went to the engine.
    double previousBlockLength_ = 0.0;
    /// The host's position in quarter notes in the previous block.
    double lastHostPosition_ = 0.0;
};

} // namespace velmora
