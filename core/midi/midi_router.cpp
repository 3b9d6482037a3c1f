#include "core/midi/midi_router.h"

#include "core/process/process_base.h"

namespace velmora
{

namespace
{

constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kPolyAftertouch = 0xA0;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kChannelPressure = 0xD0;
constexpr std::uint8_t kPitchWheel = 0xE0;

constexpr int kSustainPedal = 64;
constexpr int kAllNotesOff = 123;

/// The position every hook sees: rounded toward zero to a multiple of 4 frames, so that
/// MIDI-driven events fall on 4-frame boundaries.
int quantise(int position)
{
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
    if (size < 1 || data[0] == kSysEx)
        return;
    const std::uint8_t kind = data[0] & 0xF0;
    const int channel = (data[0] & 0x0F) + 1;
    // Channel pressure is the one kind with a single data byte.
    if (size < (kind == kChannelPressure ? 2 : 3))
        return;

    switch (kind)
    {
    case kControlChange:
    {
        const int controller = data[1];
        if (controller == kAllNotesOff)
        {
            process.allNotesOff(position, channel);
            return;
        }
        const float x = fraction(data[2]);
        if (controller == kSustainPedal)
            sustain(position, x >= 0.5f, process);
        if (controllers != nullptr)
            controllers->controllerMoved(position, controller, x);
        process.controllerChanged(position, {controller, channel}, x);
        return;
    }
    case kNoteOn:
        if (data[2] > 0)
        {
            process.noteOn(position, data[1], data[2], channel);
            return;
        }
        noteOff(position, data[1], channel, process);
        return;
    case kNoteOff:
        noteOff(position, data[1], channel, process);
        return;
    case kPitchWheel:
    {
        const int wheel = data[1] | (data[2] << 7);
        process.controllerChanged(position, {MidiControlId::kPitchWheel, channel},
                                  static_cast<float>(wheel - 8192) * (1.0f / 8192.0f));
        return;
    }
    case kPolyAftertouch:
        process.polyAftertouch(position, {MidiControlId::kPolyAftertouch, channel}, data[1],
                               fraction(data[2]));
        return;
    case kChannelPressure:
        process.controllerChanged(position, {MidiControlId::kChannelPressure, channel},
                                  fraction(data[1]));
        return;
    default:
        return;
    }
}

void MidiRouter::noteOff(int position, int note, int channel, ProcessBase& process)
{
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
    for (const NoteOff& off : held_)
        process.noteOff(position, off.note, off.channel);
    held_.clear();
}

} // namespace velmora
