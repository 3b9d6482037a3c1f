/*
 * Parses the bytes of one message and builds the result only after every data byte its kind needs
 * has passed, so a caller gets a complete message or nothing.
 */
#include "core/midi/midi_message.h"

namespace velmora
{

namespace
{

constexpr std::uint8_t kStatusBit = 0x80;
constexpr std::uint8_t kSystem = 0xF0;

bool isDataByte(std::uint8_t byte)
{
    return (byte & kStatusBit) == 0;
}

} // namespace

std::optional<ChannelMessage> readChannelMessage(const std::uint8_t* data, int size) noexcept
{
    if (data == nullptr || size < 1 || isDataByte(data[0]) || data[0] >= kSystem)
        return std::nullopt;
    // The status is 0x80..0xEF here, so the high half is one of the seven named kinds: 0x93 gives
    // kNoteOn, and channel 4 below.
    const auto kind = static_cast<ChannelMessage::Kind>(data[0] & 0xF0);
    const bool oneDataByte =
        kind == ChannelMessage::kProgramChange || kind == ChannelMessage::kChannelPressure;
    const int dataBytes = oneDataByte ? 1 : 2;
    if (size < 1 + dataBytes)
        return std::nullopt;
    for (int i = 1; i <= dataBytes; ++i)
        if (!isDataByte(data[i]))
            return std::nullopt;
    return ChannelMessage{kind, (data[0] & 0x0F) + 1, data[1],
                          oneDataByte ? std::uint8_t{0} : data[2]};
}

} // namespace velmora
