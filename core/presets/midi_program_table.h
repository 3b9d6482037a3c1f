#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <bitset>
#include <memory>

namespace velmora
{

/// What a MIDI program number loads: the preset id, and the name the list shows for it.
struct MidiProgramEntry
{
    juce::String name;
    /// Empty for none.
    juce::String id;

    bool operator==(const MidiProgramEntry&) const = default;
};

/// One entry per MIDI program number 0..127.
class MidiProgramTable
{
public:
    static constexpr int kSize = 128;
    /// Entries that differ between two tables (by name or by id).
    using Changes = std::bitset<kSize>;

    /// Empty for a number outside 0..127.
    MidiProgramEntry get(int program) const;
    /// Ignored for a number outside 0..127.
    void set(int program, MidiProgramEntry entry);
    /// Empties every entry.
    void clear();

    /// Whether any entry names a preset: only then is the list written, and program changes
    /// followed.
    bool hasAnyId() const;
    /// The entries in which this table and `other` differ.
    Changes changesFrom(const MidiProgramTable& other) const;

    bool operator==(const MidiProgramTable&) const = default;

private:
    std::array<MidiProgramEntry, kSize> entries_;
};

/// The "MIDIProgramChangeList" element of a table: "Application", "Version" 1 and "Links" with
/// all 128 "Link" children ("Name", "Url").
std::unique_ptr<juce::XmlElement> createMidiProgramChangeList(const MidiProgramTable& table);

/// What reading a list text did to the table.
struct MidiListReading
{
    enum class Outcome
    {
        /// The text was empty: every entry was emptied, and the programs loaded for them must
        /// go too.
        emptied,
        /// The entries from 0 were filled from the list's links (at most 128); the entries
        /// past its last link kept their values.
        read,
        /// Not this product's list, or no "Links": the table is unchanged.
        refused
    };

    Outcome outcome = Outcome::refused;
    /// The entries whose name or id changed: their loaded programs are stale.
    MidiProgramTable::Changes changed;
};

/// Reads the text of a "MIDIProgramChangeList" element (as stored with a program) into the
/// table. The list's "Version" is not looked at.
MidiListReading readMidiProgramChangeList(const juce::String& text, MidiProgramTable& table);

} // namespace velmora
