/*
 * Walks a block's messages in buffer order, parses each and calls the hook of the process object
 * that suits its kind. Both forms of note-off go through noteOff, which queues them while the
 * pedal flag is set; the pedal's release empties the queue. Flag and queue outlive the block, so a
 * note-off held in one block can go out in a later one.
 */
#include "core/midi/midi_router.h"

#include "core/midi/midi_message.h"
#include "core/process/process_base.h"

#include <optional>

namespace velmora
{

namespace
{

constexpr int kSustainPedal = 64;
constexpr int kAllNotesOff = 123;

/// The position every hook sees: rounded toward zero to a multiple of 4 frames, so that
/// MIDI-driven events fall on 4-frame boundaries.
int quantise(int position)
{
    // 7 gives 4, and 8 stays 8.
    return position - position % 4;
}

float fraction(std::uint8_t value)
{
    return static_cast<float>(value) / 127.0f;
}

} // namespace

void MidiRouter::route(const juce::MidiBuffer& midi, ProcessBase& process,
                       ControllerSink* controllers)
{
    for (const auto message : midi)
        routeMessage(message.data, message.numBytes, quantise(message.samplePosition), process,
                     controllers);
}

void MidiRouter::routeMessage(const std::uint8_t* data, int size, int position,
                              ProcessBase& process, ControllerSink* controllers)
{
    const std::optional<ChannelMessage> message = readChannelMessage(data, size);
    if (!message)
        return;
    const int channel = message->channel;

    switch (message->kind)
    {
    case ChannelMessage::kControlChange:
    {
        const int controller = message->first;
        // Handled first, because this controller reaches neither the sink nor controllerChanged.
        if (controller == kAllNotesOff)
        {
            process.allNotesOff(position, channel);
            return;
        }
        const float x = fraction(message->second);
        // 64 / 127 = 0.504 counts as down, 63 / 127 = 0.496 as up. On a release the held note-offs
        // go out before the sink and the process object hear of the pedal's change.
        if (controller == kSustainPedal)
            sustain(position, x >= 0.5f, process);
        if (controllers != nullptr)
            controllers->controllerMoved(position, controller, x);
        process.controllerChanged(position, {controller, channel}, x);
        return;
    }
    case ChannelMessage::kNoteOn:
        // MIDI treats a note-on with velocity 0 as a note-off, so it must take the path that heeds
        // the pedal.
        if (message->second > 0)
        {
            process.noteOn(position, message->first, message->second, channel);
            return;
        }
        noteOff(position, message->first, channel, process);
        return;
    case ChannelMessage::kNoteOff:
        noteOff(position, message->first, channel, process);
        return;
    case ChannelMessage::kPitchWheel:
    {
        // The low seven bits come first: bytes 0 and 64 give 8192, the centre, which maps to 0.0.
        // The ends are -1.0 and 8191 / 8192, just below 1.0.
        const int wheel = message->first | (message->second << 7);
        process.controllerChanged(position, {MidiControlId::kPitchWheel, channel},
                                  static_cast<float>(wheel - 8192) * (1.0f / 8192.0f));
        return;
    }
    case ChannelMessage::kPolyAftertouch:
        process.polyAftertouch(position, {MidiControlId::kPolyAftertouch, channel}, message->first,
                               fraction(message->second));
        return;
    case ChannelMessage::kChannelPressure:
        process.controllerChanged(position, {MidiControlId::kChannelPressure, channel},
                                  fraction(message->first));
        return;
    case ChannelMessage::kProgramChange:
        return;
    }
}

void MidiRouter::noteOff(int position, int note, int channel, ProcessBase& process)
{
    // Staying below the reserved capacity keeps push_back from reallocating on the audio thread.
    // One flag serves all channels, so each entry keeps its own.
    if (sustainHeld_ && held_.size() < kHeldCapacity)
        held_.push_back({static_cast<std::uint8_t>(note), static_cast<std::uint8_t>(channel)});
    else
        process.noteOff(position, note, channel);
}

void MidiRouter::sustain(int position, bool down, ProcessBase& process)
{
    if (down)
    {
        sustainHeld_ = true;
        return;
    }
    if (!sustainHeld_)
        return;
    sustainHeld_ = false;
    // Held note-offs go out at the pedal's position, not at their own.
    for (const NoteOff& off : held_)
        process.noteOff(position, off.note, off.channel);
    held_.clear();
}

} // namespace velmora
