#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace velmora
{

class ProcessBase;

/// Told of every controller change before the process object is, with the controller number
/// 0..127 and its value 0..1; channels do not count. Audio thread: must not allocate, lock or
/// wait.
class ControllerSink
{
public:
    virtual ~ControllerSink() = default;
    virtual void controllerMoved(int position, int controller, float value) noexcept = 0;
};

/// Hands a block's MIDI to the process object's hooks, at positions rounded down to multiples
/// of 4 frames, and holds note-offs back while the sustain pedal (controller 64) is down.
///
/// Audio thread only. Allocates nothing after construction: at most `kHeldCapacity` note-offs
/// are held; one more is passed on at once, so that no note is left hanging.
class MidiRouter
{
public:
    static constexpr std::size_t kHeldCapacity = 512;

    MidiRouter() { held_.reserve(kHeldCapacity); }

    /// System-exclusive messages, program changes and everything else without a hook are
    /// skipped; what is not MIDI (`readChannelMessage`: too short for its kind, a data byte of
    /// 128 or more) is ignored. Controller changes (but "all notes off") reach `controllers`
    /// first, when given.
    void route(const juce::MidiBuffer& midi, ProcessBase& process,
               ControllerSink* controllers = nullptr);

    bool isSustainHeld() const noexcept { return sustainHeld_; }
    std::size_t heldNoteOffCount() const noexcept { return held_.size(); }

private:
    struct NoteOff
    {
        std::uint8_t note;
        std::uint8_t channel;
    };

    void routeMessage(const std::uint8_t* data, int size, int position, ProcessBase& process,
                      ControllerSink* controllers);
    void noteOff(int position, int note, int channel, ProcessBase& process);
    void sustain(int position, bool down, ProcessBase& process);

    bool sustainHeld_ = false;
    std::vector<NoteOff> held_; ///< in arrival order
};

} // namespace velmora
