#pragma once

// Files for the library tests: program and bank documents, state blocks, and FXP and FXB files
// built byte by byte from the published layouts.

#include "core/library/state_block.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace velmora::test
{

/// <Program Application="Velmora" Name=... Tags=... Author=... Notes=.../>
inline std::unique_ptr<juce::XmlElement>
program(const juce::String& name, const juce::String& tags = {}, const juce::String& author = {},
        const juce::String& notes = {}, const juce::String& application = "Velmora")
{
    auto element = std::make_unique<juce::XmlElement>("Program");
    element->setAttribute("Version", 1);
    if (application.isNotEmpty())
        element->setAttribute("Application", application);
    element->setAttribute("Name", name);
    element->setAttribute("Author", author);
    element->setAttribute("Notes", notes);
    element->setAttribute("Tags", tags);
    element->createNewChildElement("Parameters")->setAttribute("Mix", 0.5);
    return element;
}

/// A bank of programs with these names (an empty name gives a nameless member).
inline std::unique_ptr<juce::XmlElement> bank(std::initializer_list<const char*> names)
{
    auto element = std::make_unique<juce::XmlElement>("Bank");
    for (const auto* name : names)
        element->addChildElement(program(name).release());
    return element;
}

inline void writeText(const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText(text, false, false, nullptr);
}

inline void writeBytes(const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData(bytes.getData(), bytes.getSize());
}

/// Builds the big-endian headers of FXP and FXB files around a chunk.
class FxFile
{
public:
    /// A program file: 'CcnK', byte size, 'FPCh', version, plug-in id and version, parameter
    /// count, a 28-byte name, the chunk size at 56 and the chunk at 60.
    static juce::MemoryBlock fxp(const juce::MemoryBlock& chunk,
                                 std::optional<std::uint32_t> claimedSize = {})
    {
        FxFile file;
        file.magic("CcnK").word(0).magic("FPCh").word(1).magic("Vlmr").word(173).word(7);
        file.zeros(28);
        return file.finish(chunk, claimedSize);
    }

    /// A bank file: 'CcnK', byte size, 'FBCh', version, plug-in id and version, program
    /// count, current program, 124 reserved bytes, the chunk size at 156 and the chunk at 160.
    static juce::MemoryBlock fxb(const juce::MemoryBlock& chunk,
                                 std::optional<std::uint32_t> claimedSize = {})
    {
        FxFile file;
        file.magic("CcnK").word(0).magic("FBCh").word(2).magic("Vlmr").word(173).word(3).word(1);
        file.zeros(124);
        return file.finish(chunk, claimedSize);
    }

    /// A state block of the document.
    static juce::MemoryBlock chunkOf(const juce::XmlElement& document)
    {
        juce::MemoryBlock block;
        writeXmlToBinary(document, block);
        return block;
    }

private:
    FxFile& magic(const char* fourBytes)
    {
        bytes_.append(fourBytes, 4);
        return *this;
    }

    FxFile& word(std::uint32_t value)
    {
        const char be[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                            static_cast<char>(value >> 8), static_cast<char>(value)};
        bytes_.append(be, 4);
        return *this;
    }

    void zeros(std::size_t count)
    {
        juce::MemoryBlock nothing(count, true);
        bytes_.append(nothing.getData(), count);
    }

    juce::MemoryBlock finish(const juce::MemoryBlock& chunk, std::optional<std::uint32_t> claimed)
    {
        word(claimed.value_or(static_cast<std::uint32_t>(chunk.getSize())));
        bytes_.append(chunk.getData(), chunk.getSize());
        // The byte size counts what follows it.
        const auto total = static_cast<std::uint32_t>(bytes_.getSize() - 8);
        for (int i = 0; i < 4; ++i)
            bytes_[4 + i] = static_cast<char>(total >> (24 - 8 * i));
        return bytes_;
    }

    juce::MemoryBlock bytes_;
};

} // namespace velmora::test
