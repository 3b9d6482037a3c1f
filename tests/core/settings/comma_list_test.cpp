// Comma lists: the old text reads as it did, entries with commas survive, and the locked list
// of preset ids navigates and compares ignoring case.
#include "core/settings/comma_list.h"
#include "core/settings/locked_string_list.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// Adds the entries one by one without splitting or filtering, so expected lists do not depend on
// the code under test and may hold commas.
juce::StringArray list(std::initializer_list<const char*> entries)
{
    juce::StringArray array;
    for (const auto* entry : entries)
        array.add(entry);
    return array;
}

TEST(CommaListTest, SplittingDropsEmptyBlankAndRepeatedEntries)
{
    // In "a,,b,A" the empty entry goes, and "A" goes because it repeats "a" when case is ignored;
    // the first spelling is the one kept.
    const struct
    {
        const char* text;
        juce::StringArray entries;
    } cases[] = {
        {"a,,b,A", list({"a", "b"})},
        {"", list({})},
        {" ,x, ,", list({"x"})},
        {"[User]/Live/a.xml,[Fact]/3", list({"[User]/Live/a.xml", "[Fact]/3"})},
        // Backslashes not before a comma are plain text, as they always were.
        {"C:\\x\\y,z\\", list({"C:\\x\\y", "z\\"})},
        {"a\\,b,c", list({"a,b", "c"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCommaList(c.text), c.entries) << c.text;
}

TEST(CommaListTest, ListsWithoutCommasAreStoredAsBeforeAndCommasSurvive)
{
    EXPECT_EQ(joinCommaList(list({"[Fact]/1", "a b", "[User]/x\\y.xml"})),
              "[Fact]/1,a b,[User]/x\\y.xml");
    EXPECT_EQ(joinCommaList({}), "");

    // Only the comma gets a backslash in front; backslashes already there are not doubled. The
    // entry x\,y is therefore stored as x\\,y. On reading, the first backslash is not before a
    // comma and stays, while the second one marks the comma as text.
    const auto withCommas = list({"Pads, warm", "plain", ",", "x\\,y", "[User]/a,b.xml"});
    EXPECT_EQ(joinCommaList(withCommas), "Pads\\, warm,plain,\\,,x\\\\,y,[User]/a\\,b.xml");
    EXPECT_EQ(splitCommaList(joinCommaList(withCommas)), withCommas);
}

TEST(LockedStringListTest, EntriesCompareIgnoringCase)
{
    LockedStringList ids("[Fact]/1,[User]/a.xml");
    EXPECT_TRUE(ids.contains("[user]/A.XML"));
    EXPECT_FALSE(LockedStringList().contains(""));

    ids.add("[FACT]/1");
    EXPECT_EQ(ids.size(), 2);
    ids.add("[Fact]/2");
    EXPECT_EQ(ids.join(), "[Fact]/1,[User]/a.xml,[Fact]/2");

    // Repeats are dropped in the constructor too, again keeping the first spelling.
    LockedStringList repeated(list({"x", "y", "X", "x"}));
    EXPECT_EQ(repeated.getStrings(), list({"x", "y"}));
    // Removal matches whole entries: "[FACT]/2" takes out "[Fact]/2" but must leave "[fact]/2x",
    // which merely begins the same way.
    ids.add("[fact]/2x");
    ids.remove("[FACT]/2");
    EXPECT_EQ(ids.getStrings(), list({"[Fact]/1", "[User]/a.xml", "[fact]/2x"}));

    // A copy has entries of its own, so removing from the source afterwards must not reach it.
    const LockedStringList copy = ids;
    ids.remove("[Fact]/1");
    EXPECT_TRUE(copy.contains("[Fact]/1"));
    LockedStringList assigned;
    assigned = copy;
    EXPECT_EQ(assigned.getStrings(), copy.getStrings());
    EXPECT_TRUE(LockedStringList(",, ,").isEmpty());
}

TEST(LockedStringListTest, PreviousAndNextWrapAround)
{
    // An entry that is not in the list still gets an answer: previous gives the last entry and
    // next the first, so stepping can start from anywhere. "B" is found as "b" and gives "a" and
    // "c".
    const LockedStringList ids("a,b,c");
    const struct
    {
        const char* entry;
        const char* previous;
        const char* next;
    } cases[] = {
        {"a", "c", "b"}, {"B", "a", "c"}, {"c", "b", "a"}, {"missing", "c", "a"}, {"", "c", "a"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ids.previous(c.entry), c.previous) << c.entry;
        EXPECT_EQ(ids.next(c.entry), c.next) << c.entry;
    }
    // A single entry is its own neighbour both ways, and an empty list answers with an empty
    // string.
    const LockedStringList one("only");
    EXPECT_EQ(one.previous("only"), "only");
    EXPECT_EQ(one.next("only"), "only");
    EXPECT_EQ(LockedStringList().previous("a"), "");
    EXPECT_EQ(LockedStringList().next("a"), "");
}

} // namespace
} // namespace velmora
