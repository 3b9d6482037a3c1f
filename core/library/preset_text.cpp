/*
 * Turns a preset id into document text by choosing a source from the id's tag. Single files are
 * read whole through the reader. Bank members are found by taking the number from the end of the
 * id, parsing the bank and writing the chosen child back out as text. Failures along the way end
 * in an empty string, so callers need one check only.
 */
#include "core/library/preset_text.h"

#include "base/xml/xml_text.h"
#include "core/library/file_system.h"
#include "core/library/preset_file_writer.h"
#include "core/library/preset_id.h"

namespace velmora
{

namespace
{

// The parsed document lives only inside this call, so the child is turned into text before the
// document is freed.
juce::String childOfText(const juce::String& text, int k)
{
    const auto document = parseXml(text);
    return document != nullptr ? bankChildText(*document, k) : juce::String();
}

/// The path of the bank file that holds a member id's program.
juce::String bankFileOf(const filesystem::FileSystem& fileSystem, const juce::String& id)
{
    // The member number is still the last part of the resolved path, so it is cut off here to
    // leave the bank file.
    const auto path = fileSystem.getFolderForId(id);
    return path.isEmpty() ? path : path.upToLastOccurrenceOf("/", false, false);
}

} // namespace

// The result points into `bank` and stays valid only as long as that document does.
const juce::XmlElement* bankChild(const juce::XmlElement& bank, int k)
{
    if (!bank.hasTagName("Bank") && !bank.hasTagName("Partsets"))
        return nullptr;
    int position = 0;
    // The text test comes first, so text nodes do not advance the position. Counting starts at 1,
    // so a k of 0 or below never matches.
    for (const auto* child : bank.getChildIterator())
        if (!child->isTextElement() && ++position == k)
            return child;
    return nullptr;
}

juce::String bankChildText(const juce::XmlElement& bank, int k)
{
    const auto* child = bankChild(bank, k);
    return child != nullptr ? toDocumentText(*child) : juce::String();
}

juce::String readPresetText(const juce::String& id, const filesystem::FileSystem& fileSystem,
                            const PresetFileWriter& reader, const juce::XmlElement* factoryBank,
                            const juce::String& hostBankText)
{
    // Computed for every id, though the branches for single files ignore it; a name such as
    // "Lead.xml" simply gives 0.
    const int k = idIndex(id);
    if (tags::user(id))
        return reader.readXmlText(fileSystem.getFolderForId(id));
    if (tags::userBank(id))
        return childOfText(reader.readXmlText(bankFileOf(fileSystem, id)), k);
    if (tags::bankChunk(id))
        return hostBankText.isEmpty() ? juce::String() : childOfText(hostBankText, k);
    if (tags::userFxp(id))
        return reader.readFxpText(fileSystem.getFolderForId(id));
    if (tags::userFxbBank(id))
    {
        const auto file = filesystem::fileForPath(bankFileOf(fileSystem, id));
        // Zero stands for the whole document here, so it must be handled before the child lookup,
        // which would find nothing for it.
        if (k == 0)
            return reader.readFxbText(file.getFullPathName());
        // A negative number skips reading the file, since no child could match it.
        const auto document = k > 0 ? reader.readFxb(file) : nullptr;
        return document != nullptr ? bankChildText(*document, k) : juce::String();
    }
    if (tags::factory(id))
        return factoryBank != nullptr ? bankChildText(*factoryBank, k) : juce::String();
    return {};
}

} // namespace velmora
