#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace velmora
{

/// Reads the library's files into documents: XML files as text, and the chunk of FXP and FXB
/// files (a state block, see `readXmlFromBinary`). The files follow the VST 2 program and bank
/// layouts with an opaque chunk, header words big-endian: an FXP's chunk size is at byte 56 and
/// its chunk at 60; an FXB's chunk size at 156 and its chunk at 160, behind its whole 160-byte
/// header. Magic numbers and plug-in ids are not checked. An FXP shorter than 64 bytes, an FXB
/// shorter than its header, or a file whose chunk does not lie wholly inside it gives no
/// document; nothing is read past the end.
///
/// Paths are absolute texts. Files larger than `maxFileSize` are not read. Holds no state; any
/// thread (the preset search thread reads through it too).
class PresetFileWriter
{
public:
    static constexpr juce::int64 maxFileSize = 64 * 1024 * 1024;

    PresetFileWriter() = default;
    PresetFileWriter(const PresetFileWriter&) = delete;
    PresetFileWriter& operator=(const PresetFileWriter&) = delete;

    /// The file's text, decoded as UTF-8 (a byte order mark is skipped); empty when the file
    /// does not exist or cannot be read.
    juce::String readXmlText(const juce::String& path) const;
    /// The program document in an FXP file's chunk as document text; empty when there is none.
    juce::String readFxpText(const juce::String& path) const;
    /// The document in an FXB file's chunk as document text (a "Bank", or a "Program" for a
    /// single-program FXB); empty when there is none.
    juce::String readFxbText(const juce::String& path) const;

    std::unique_ptr<juce::XmlElement> readFxp(const juce::File& file) const;
    std::unique_ptr<juce::XmlElement> readFxb(const juce::File& file) const;

    /// Whether a document's "Application" names this product; documents of other products are
    /// skipped by the library scan and refused by loading.
    static bool isOwnPreset(const juce::String& application);
};

} // namespace velmora
