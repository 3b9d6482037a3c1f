// Library tags and the small functions that build and take apart preset ids.
#include "core/library/preset_id.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// Pins down the grammar of preset ids: a bracketed tag of fixed length, then path parts, then for
// some kinds a number. The tests run tables of ids through the functions that recognise the tag,
// find the holding place, swap the tag, split the path and read the number. They use neither files
// nor shared state, so each table can grow on its own.
TEST(PresetIdTest, EachTagTestKnowsOnlyItsOwnTag)
{
    using TagTest = bool (*)(const juce::String&);
    const std::pair<const char*, TagTest> tests[] = {
        {"[Fact]", tags::factory},     {"[User]", tags::user},
        {"[UsBk]", tags::userBank},    {"[UsFb]", tags::userFxbBank},
        {"[UsFp]", tags::userFxp},     {"[BkCk]", tags::bankChunk},
        {"[Part]", tags::userPartset}, {"[FPrt]", tags::factoryPartset},
        {"[Fvrt]", tags::favourites},  {"[Ctgr]", tags::categories},
    };
    for (const auto& [tag, test] : tests)
    {
        EXPECT_EQ(juce::String(tag).length(), tags::tagLength);
        // Runs each test against each tag, so just the pairs on the diagonal may match. Both
        // pointers come from the same table, which is why comparing them with == is enough.
        for (const auto& [otherTag, other] : tests)
            EXPECT_EQ(other(juce::String(tag) + "/a/1"), otherTag == tag) << tag << otherTag;
        EXPECT_FALSE(test(juce::String(tag).toLowerCase() + "/1"));
        // The tag has to stand at the very start of the id.
        EXPECT_FALSE(test(juce::String("x") + tag));
    }
    for (const auto& [tag, test] : tests)
        EXPECT_FALSE(test(tags::hostId)) << tag;
}

TEST(PresetIdTest, TheRootOfAnIdIsThePlaceThatHoldsIt)
{
    // For bank members both the number and the file name go: [UsFb]/Live/x.fxb/2 becomes
    // [UsFb]/Live. The tag is kept as it is. Ids that lie in no preset folder give an empty root.
    const std::pair<const char*, const char*> cases[] = {
        {"[Fact]/12", "[Fact]"},
        {"[User]/Live/a.xml", "[User]/Live"},
        {"[User]/a.xml", "[User]"},
        {"[UsFp]/Live/p.fxp", "[UsFp]/Live"},
        {"[UsFb]/Live/x.fxb/2", "[UsFb]/Live"},
        {"[UsBk]/set.xml/3", "[UsBk]"},
        {"[BkCk]/2", ""},
        {"[Part]/Filter/a.xml", ""},
        {"[Host]", ""},
        {"", ""},
    };
    for (const auto& [id, root] : cases)
        EXPECT_EQ(getRootTagOfId(id), root) << id;
}

TEST(PresetIdTest, TagsPathsAndNumbers)
{
    EXPECT_EQ(replaceTag("[User]/Live/set.xml/2", "[UsBk]"), "[UsBk]/Live/set.xml/2");
    EXPECT_EQ(replaceTag("[User]", "[UsFp]"), "[UsFp]");
    // Shorter than a tag, so there is nothing to replace.
    EXPECT_EQ(replaceTag("[Use", "[UsFp]"), "");

    const std::pair<const char*, juce::StringArray> paths[] = {
        {"[User]/a/b", juce::StringArray("[User]", "a", "b")},
        {"/a", juce::StringArray("", "a")},
        {"a//b/", juce::StringArray("a", "", "b", "")},
        {"plain", juce::StringArray("plain")},
        {"", juce::StringArray()},
    };
    for (const auto& [path, parts] : paths)
    {
        // Starts with an entry to show that splitPath appends and does not clear the array.
        juce::StringArray split("kept");
        splitPath(path, split);
        split.remove(0);
        EXPECT_EQ(split, parts) << path;
    }
    EXPECT_EQ(joinPath("[User]/a", "b.xml"), "[User]/a/b.xml");

    // The last part must be a whole number that fits an int. Anything else gives 0, so 0 can't be
    // told from an unreadable number; a negative number comes through, and callers have to refuse
    // it.
    const std::pair<const char*, int> numbers[] = {
        {"[Fact]/23", 23}, {"[UsBk]/a.xml/3", 3},     {"[Fact]/0", 0},
        {"[Fact]/-1", -1}, {"[Fact]/x", 0},           {"[Fact]/3x", 0},
        {"[Fact]/", 0},    {"[Fact]/99999999999", 0}, {"[Fact]/+2", 0},
        {"7", 7},
    };
    for (const auto& [id, number] : numbers)
        EXPECT_EQ(idIndex(id), number) << id;
}

TEST(PresetIdTest, FileNamesAreSingleNames)
{
    // A leading dot is allowed here, unlike in isUsableName, which refuses hidden names.
    for (const char* name : {"a", "Warm pad", "a.b", "...", ".hidden"})
        EXPECT_TRUE(isValidFileName(name)) << name;
    for (const char* name : {"", "a/b", "a\\b", "/", ".", ".."})
        EXPECT_FALSE(isValidFileName(name)) << name;
    EXPECT_EQ(showInFinderLabel(), "Show In Finder");
}

} // namespace
} // namespace velmora
