/*
 * Loads library files whole into memory and turns them into document text or XML elements. The FXP
 * and FXB readers differ only in the layout they hand to readChunk, which checks the bounds before
 * it parses; the text variants serialise what the element variants return. Failure shows as null
 * or an empty text, never as a partial document.
 */
#include "core/library/preset_file_writer.h"

#include "base/xml/xml_text.h"
#include "core/library/file_system.h"
#include "core/library/product.h"
#include "core/library/state_block.h"

#include <cstdint>

namespace velmora
{

namespace
{

struct ChunkLayout
{
    // Must be at least chunkAt and must cover the size word, since readChunk relies on it for both
    // its read and its subtraction.
    std::size_t minimumSize;
    std::size_t chunkSizeAt;
    std::size_t chunkAt;
};

constexpr ChunkLayout fxpLayout{64, 56, 60};
constexpr ChunkLayout fxbLayout{160, 156, 160};

bool loadWhole(const juce::File& file, juce::MemoryBlock& data)
{
    // The size is tested before loading, so an oversized file never takes up memory.
    return file.existsAsFile() && file.getSize() <= PresetFileWriter::maxFileSize &&
           file.loadFileAsData(data);
}

std::uint32_t bigEndianWord(const unsigned char* bytes)
{
    // Each byte is widened before the shift, because a byte promoted to a signed int could
    // overflow when shifted by 24. The bytes 0, 0, 1, 2 give 258.
    return (static_cast<std::uint32_t>(bytes[0]) << 24) |
           (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]);
}

std::unique_ptr<juce::XmlElement> readChunk(const juce::File& file, ChunkLayout layout)
{
    juce::MemoryBlock data;
    if (!loadWhole(file, data) || data.getSize() < layout.minimumSize)
        return nullptr;
    const auto* bytes = static_cast<const unsigned char*>(data.getData());
    const std::size_t chunkSize = bigEndianWord(bytes + layout.chunkSizeAt);
    // Subtracting on this side cannot wrap, as minimumSize is no less than chunkAt. A 100-byte FXP
    // leaves 40 bytes after offset 60, so a chunk size of 41 is refused.
    if (chunkSize > data.getSize() - layout.chunkAt)
        return nullptr;
    return readXmlFromBinary(bytes + layout.chunkAt, static_cast<int>(chunkSize));
}

juce::String textOf(std::unique_ptr<juce::XmlElement> document)
{
    return document != nullptr ? toDocumentText(*document) : juce::String();
}

} // namespace

juce::String PresetFileWriter::readXmlText(const juce::String& path) const
{
    juce::MemoryBlock data;
    if (!loadWhole(filesystem::fileForPath(path), data))
        return {};
    return textFromBytes(data.getData(), data.getSize());
}

juce::String PresetFileWriter::readFxpText(const juce::String& path) const
{
    return textOf(readFxp(filesystem::fileForPath(path)));
}

juce::String PresetFileWriter::readFxbText(const juce::String& path) const
{
    return textOf(readFxb(filesystem::fileForPath(path)));
}

std::unique_ptr<juce::XmlElement> PresetFileWriter::readFxp(const juce::File& file) const
{
    return readChunk(file, fxpLayout);
}

std::unique_ptr<juce::XmlElement> PresetFileWriter::readFxb(const juce::File& file) const
{
    return readChunk(file, fxbLayout);
}

bool PresetFileWriter::isOwnPreset(const juce::String& application)
{
    return application == product::name;
}

} // namespace velmora
