/*
 * Holds the program table and converts it to and from its XML list. A link's place in the list is
 * its program number; no number is stored. Writing goes through all entries in order, and reading
 * counts links the same way, then compares the table with a copy taken beforehand to report which
 * entries changed.
 */
#include "core/presets/midi_program_table.h"

#include "base/xml/xml_text.h"
#include "core/presets/document_names.h"

#include <algorithm>

namespace velmora
{

namespace
{
bool isProgram(int program)
{
    return program >= 0 && program < MidiProgramTable::kSize;
}
} // namespace

MidiProgramEntry MidiProgramTable::get(int program) const
{
    return isProgram(program) ? entries_[static_cast<size_t>(program)] : MidiProgramEntry{};
}

void MidiProgramTable::set(int program, MidiProgramEntry entry)
{
    if (isProgram(program))
        entries_[static_cast<size_t>(program)] = std::move(entry);
}

void MidiProgramTable::clear()
{
    entries_.fill({});
}

bool MidiProgramTable::hasAnyId() const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const MidiProgramEntry& entry) { return entry.id.isNotEmpty(); });
}

MidiProgramTable::Changes MidiProgramTable::changesFrom(const MidiProgramTable& other) const
{
    Changes changes;
    // Bit i stands for program i: if only programs 3 and 7 differ, just bits 3 and 7 are set.
    for (size_t i = 0; i < entries_.size(); ++i)
        changes[i] = !(entries_[i] == other.entries_[i]);
    return changes;
}

std::unique_ptr<juce::XmlElement> createMidiProgramChangeList(const MidiProgramTable& table)
{
    auto list = std::make_unique<juce::XmlElement>("MIDIProgramChangeList");
    list->setAttribute("Application", kApplicationName);
    list->setAttribute("Version", 1);
    auto* links = list->createNewChildElement("Links");
    // Entries without an id are written too, since leaving one out would shift every later program
    // down by one.
    for (int program = 0; program < MidiProgramTable::kSize; ++program)
    {
        const auto entry = table.get(program);
        auto* link = links->createNewChildElement("Link");
        link->setAttribute("Name", entry.name);
        link->setAttribute("Url", entry.id);
    }
    return list;
}

MidiListReading readMidiProgramChangeList(const juce::String& text, MidiProgramTable& table)
{
    // Must be copied before the table is touched, or the comparison at the end would find no
    // changes.
    const MidiProgramTable before = table;
    MidiListReading reading;
    if (text.isEmpty())
    {
        table.clear();
        reading.outcome = MidiListReading::Outcome::emptied;
    }
    else
    {
        const auto list = parseXml(text);
        const auto* links = list != nullptr ? list->getChildByName("Links") : nullptr;
        // Nothing has been written yet, so the default outcome `refused` and the empty change set
        // are correct.
        if (links == nullptr || list->getStringAttribute("Application") != kApplicationName)
            return reading;
        int program = 0;
        for (const auto* link : links->getChildIterator())
        {
            if (link->isTextElement())
                continue;
            if (program >= MidiProgramTable::kSize)
                break;
            // A list of three links fills programs 0 to 2. A link lacking an attribute stores an
            // empty string there instead of keeping the old value.
            table.set(program++,
                      {link->getStringAttribute("Name"), link->getStringAttribute("Url")});
        }
        reading.outcome = MidiListReading::Outcome::read;
    }
    reading.changed = table.changesFrom(before);
    return reading;
}

} // namespace velmora
