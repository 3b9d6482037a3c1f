/*
 * Packs an XML document into a length-prefixed binary block and unpacks it again. Both directions
 * share the magic and the header size, so a change to the layout must be made in both functions.
 */
#include "core/library/state_block.h"

#include "base/xml/xml_text.h"

#include <cstdint>
#include <cstring>

namespace velmora
{

namespace
{

constexpr char magic[4] = {'V', 'C', '2', '!'};
constexpr std::size_t headerSize = 8;

} // namespace

void writeXmlToBinary(const juce::XmlElement& document, juce::MemoryBlock& destination)
{
    const auto text = toDocumentText(document);
    const auto length = text.getNumBytesAsUTF8();
    destination.setSize(length + headerSize + 1);
    auto* bytes = static_cast<char*>(destination.getData());
    std::memcpy(bytes, magic, sizeof magic);
    const auto n = static_cast<std::uint32_t>(length);
    // Shifting writes the low byte first whatever the machine's byte order: a length of 300 is
    // stored as 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<char>((n >> (8 * i)) & 0xffu);
    std::memcpy(bytes + headerSize, text.toRawUTF8(), length);
    bytes[headerSize + length] = 0;
}

std::unique_ptr<juce::XmlElement> readXmlFromBinary(const void* data, int size)
{
    // This also guarantees that the header can be read and that the subtraction below cannot wrap.
    if (data == nullptr || size <= static_cast<int>(headerSize))
        return nullptr;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (std::memcmp(bytes, magic, sizeof magic) != 0)
        return nullptr;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(bytes[4 + i]) << (8 * i);
    // With 20 bytes, n may be at most 12. The closing zero is not required, and bytes after the
    // text are ignored.
    if (n > static_cast<std::uint32_t>(size) - headerSize)
        return nullptr;
    return parseXml(textFromBytes(bytes + headerSize, n));
}

} // namespace velmora
