// The MIDI program change list: the table of 128 entries and its element.
#include "core/presets/midi_program_table.h"

#include "base/xml/xml_text.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using Outcome = MidiListReading::Outcome;

// Programs that are not named keep the default entry, so a test states only the entries it cares
// about and compares whole tables.
MidiProgramTable tableOf(std::initializer_list<std::pair<int, MidiProgramEntry>> entries)
{
    MidiProgramTable table;
    for (const auto& [program, entry] : entries)
        table.set(program, entry);
    return table;
}

/// A list with the given links, as another writer might make it.
juce::String listOf(const juce::StringArray& links, const juce::String& application = "Velmora")
{
    // The reader is expected to take this Version 7 although the product writes 1, so the version
    // does not decide whether a list is accepted. Links go in as raw XML, so a caller escapes its
    // own text.
    juce::String text =
        "<MIDIProgramChangeList Application=\"" + application + "\" Version=\"7\"><Links>";
    for (const auto& link : links)
        text << link;
    return text + "</Links></MIDIProgramChangeList>";
}

TEST(MidiProgramTableTest, TheListCarriesAll128EntriesAndReadsBackTheSame)
{
    // The quotes, ampersand and angle brackets must survive escaping on the way out and parsing on
    // the way back. Program 20 has a name but no id, and must come back too.
    const auto written = tableOf({{0, {"Thick", "[Fact]/3"}},
                                  {64, {"Wide & \"open\"", "[User]/a<b>/Wide.xml"}},
                                  {127, {"Last", "[UsBk]/Bank.xml/2"}},
                                  {20, {"Named only", ""}}});
    EXPECT_TRUE(written.hasAnyId());
    const auto list = createMidiProgramChangeList(written);
    EXPECT_EQ(list->getTagName(), "MIDIProgramChangeList");
    EXPECT_EQ(list->getStringAttribute("Application"), "Velmora");
    EXPECT_EQ(list->getIntAttribute("Version"), 1);
    const auto* links = list->getChildByName("Links");
    ASSERT_NE(links, nullptr);
    // Empty programs get a link as well, because a link holds no program number: its position is
    // the number.
    ASSERT_EQ(links->getNumChildElements(), 128);
    for (const auto* link : links->getChildIterator())
    {
        EXPECT_EQ(link->getTagName(), "Link");
        EXPECT_TRUE(link->hasAttribute("Name") && link->hasAttribute("Url"));
    }

    // Program 5 starts out filled here but is empty in the written list, so reading has to clear
    // it as well as fill others.
    MidiProgramTable read = tableOf({{5, {"Old", "[User]/Old.xml"}}});
    const auto reading = readMidiProgramChangeList(toDocumentText(*list), read);
    EXPECT_EQ(reading.outcome, Outcome::read);
    EXPECT_EQ(read, written);
    // Bit n stands for program n. Programs 0, 20, 64 and 127 gain an entry and program 5 loses
    // one, and both count as changes.
    MidiProgramTable::Changes changed;
    for (const int program : {0, 5, 20, 64, 127})
        changed.set(static_cast<size_t>(program));
    EXPECT_EQ(reading.changed, changed);

    EXPECT_FALSE(tableOf({{3, {"Named only", ""}}}).hasAnyId());
}

TEST(MidiProgramTableTest, LinksFillFromTheFirstEntryAndTheRestKeepTheirValues)
{
    auto table = tableOf({{0, {"A", "a"}}, {1, {"B", "b"}}, {2, {"C", "c"}}});
    // The second link equals what program 1 already holds, so only bit 0 is set. Program 2 has no
    // link and keeps C.
    const auto reading = readMidiProgramChangeList(
        listOf({R"(<Link Name="X" Url="x"/>)", R"(<Link Name="B" Url="b"/>)"}), table);
    EXPECT_EQ(reading.outcome, Outcome::read);
    EXPECT_EQ(table, tableOf({{0, {"X", "x"}}, {1, {"B", "b"}}, {2, {"C", "c"}}}));
    EXPECT_EQ(reading.changed, MidiProgramTable::Changes(0b1));

    // Links past the 128th are ignored.
    juce::StringArray many;
    // The links run from n0 to n129. Program 127 takes n127, and n128 and n129 have no place to
    // go.
    for (int i = 0; i < 130; ++i)
        many.add("<Link Name=\"n" + juce::String(i) + "\" Url=\"u" + juce::String(i) + "\"/>");
    readMidiProgramChangeList(listOf(many), table);
    EXPECT_EQ(table.get(127), (MidiProgramEntry{"n127", "u127"}));
    EXPECT_EQ(table.get(128), MidiProgramEntry{});
}

TEST(MidiProgramTableTest, AListThatIsNotOursLeavesTheTableAndAnEmptyOneClearsIt)
{
    const auto before = tableOf({{7, {"Kept", "[Fact]/1"}}, {9, {"Name", ""}}});
    // In turn: another application, no Links element, XML that breaks off, and text that is no
    // XML.
    for (const auto& text : {listOf({R"(<Link Name="X" Url="x"/>)"}, "Other"),
                             juce::String(R"(<MIDIProgramChangeList Application="Velmora"/>)"),
                             juce::String("<MIDIProgramChangeList"), juce::String("text")})
    {
        auto table = before;
        const auto reading = readMidiProgramChangeList(text, table);
        EXPECT_EQ(reading.outcome, Outcome::refused) << text;
        EXPECT_EQ(table, before) << text;
        EXPECT_TRUE(reading.changed.none());
    }

    auto table = before;
    // Empty text is not refused like the broken texts above: it stands for a list with nothing in
    // it.
    const auto reading = readMidiProgramChangeList({}, table);
    EXPECT_EQ(reading.outcome, Outcome::emptied);
    EXPECT_EQ(table, MidiProgramTable());
    // Only programs that held something count as changed. Program 9 had just a name, and that is
    // enough.
    EXPECT_EQ(reading.changed, MidiProgramTable::Changes((1u << 7) | (1u << 9)));
}

TEST(MidiProgramTableTest, NumbersOutsideTheTableReadEmptyAndAreNotStored)
{
    MidiProgramTable table;
    // These are the nearest numbers on either side of the valid range 0 to 127.
    table.set(-1, {"a", "b"});
    table.set(128, {"a", "b"});
    EXPECT_EQ(table, MidiProgramTable());
    EXPECT_EQ(table.get(-1), MidiProgramEntry{});
    EXPECT_EQ(table.get(128), MidiProgramEntry{});
}

} // namespace
} // namespace velmora
