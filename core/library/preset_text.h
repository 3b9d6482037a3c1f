#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

class PresetFileWriter;
namespace filesystem
{
class FileSystem;
}

/// The k-th child element (counted from 1; text between elements does not count) of a bank
/// document, whose root must be "Bank" or "Partsets"; null for another root or a number outside
/// the children.
const juce::XmlElement* bankChild(const juce::XmlElement& bank, int k);
/// The same as document text; empty when there is no such child.
juce::String bankChildText(const juce::XmlElement& bank, int k);

/// The document text that a preset id names, empty when it names nothing that can be read:
/// - "[User]": the XML file of the id;
/// - "[UsBk]": the k-th child of the XML bank file (the id's path without its last part);
/// - "[BkCk]": the k-th child of the host's bank text (empty when there is none);
/// - "[UsFp]": the FXP file's program;
/// - "[UsFb]": with k = 0 the FXB's whole document, with k >= 1 its k-th child;
/// - "[Fact]": the k-th child of the factory bank (null when there is none);
/// - any other id: empty.
/// k is the number after the id's last "/" (`idIndex`); children count from 1.
juce::String readPresetText(const juce::String& id, const filesystem::FileSystem& fileSystem,
                            const PresetFileWriter& reader, const juce::XmlElement* factoryBank,
                            const juce::String& hostBankText);

} // namespace velmora
