#pragma once

#include <cstdint>
#include <optional>

namespace velmora
{

/// A channel message read from a host's MIDI bytes as the MIDI standard defines it: a status
/// byte 0x80..0xEF, then the data bytes of its kind (one for a program change and for channel
/// pressure, two for every other kind), each 0..127. A plain value.
struct ChannelMessage
{
    enum Kind : std::uint8_t
    {
        kNoteOff = 0x80,
        kNoteOn = 0x90,
        kPolyAftertouch = 0xA0,
        kControlChange = 0xB0,
        kProgramChange = 0xC0,
        kChannelPressure = 0xD0,
        kPitchWheel = 0xE0
    };

    Kind kind;
    int channel;         ///< 1..16
    std::uint8_t first;  ///< 0..127
    std::uint8_t second; ///< 0..127; 0 for the kinds with one data byte
};

/// The channel message at the start of `size` bytes, or nothing for everything else: system
/// messages (system exclusive included), bytes too few for the kind, a first byte that is no
/// status byte, and a data byte of 128 or more, which is not MIDI. Bytes beyond the message are
/// not read. Every reader of the host's MIDI goes through this, so that a message is either
/// MIDI or ignored whole. Any thread; allocates nothing.
std::optional<ChannelMessage> readChannelMessage(const std::uint8_t* data, int size) noexcept;

} // namespace velmora
