// The document text that each kind of preset id names.
#include "core/library/preset_text.h"

#include "base/xml/xml_text.h"
#include "core/library/file_system.h"
#include "core/library/preset_file_writer.h"
#include "tests/core/library/library_files.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// Resolves ids to document text and compares it with the text the documents were written from. The
// tag of an id picks the source: a file in the user's folder, the factory bank held by the
// fixture, or a host bank passed in as text. A number at the end then picks a member. Whatever
// can't be resolved must give an empty text.
class PresetTextTest : public ::testing::Test
{
protected:
    // The factory bank is lent as a plain pointer and stays owned by the fixture. Without a host
    // bank, ids of the [BkCk] kind have nothing to read from.
    juce::String textOf(const juce::String& id, const juce::String& hostBank = {}) const
    {
        return readPresetText(id, library, reader, factory.get(), hostBank);
    }

    static juce::String programText(const char* name)
    {
        return toDocumentText(*test::program(name));
    }

    test::TemporaryHome home;
    filesystem::FileSystemImpl library{""};
    PresetFileWriter reader;
    juce::File presets = juce::File(library.getLibraryFolder("Presets"));
    std::unique_ptr<juce::XmlElement> factory = test::bank({"F1", "F2", "F3"});
};

TEST_F(PresetTextTest, BankMembersCountFromOne)
{
    test::writeText(presets.getChildFile("Live/set.xml"),
                    toDocumentText(*test::bank({"A", "B", "C"})));
    EXPECT_EQ(textOf("[UsBk]/Live/set.xml/3"), programText("C"));
    EXPECT_EQ(textOf("[UsBk]/Live/set.xml/1"), programText("A"));
    // One past the end, zero, a part that is no number and a file that does not exist. The x reads
    // as 0, which names no member.
    for (const char* id : {"[UsBk]/Live/set.xml/4", "[UsBk]/Live/set.xml/0",
                           "[UsBk]/Live/set.xml/x", "[UsBk]/Live/missing.xml/1"})
        EXPECT_EQ(textOf(id), "") << id;

    EXPECT_EQ(textOf("[Fact]/1"), programText("F1"));
    EXPECT_EQ(textOf("[Fact]/3"), programText("F3"));
    for (const char* id : {"[Fact]/0", "[Fact]/-1", "[Fact]/4", "[Fact]/"})
        EXPECT_EQ(textOf(id), "") << id;
    // The factory bank may be null; its ids then give an empty text.
    EXPECT_EQ(readPresetText("[Fact]/1", library, reader, nullptr, {}), "");

    const auto hostBank = toDocumentText(*test::bank({"H1", "H2"}));
    EXPECT_EQ(textOf("[BkCk]/2", hostBank), programText("H2"));
    EXPECT_EQ(textOf("[BkCk]/2"), "");
    EXPECT_EQ(textOf("[BkCk]/3", hostBank), "");

    // Text between members does not count, and only banks and partset lists have members.
    test::writeText(presets.getChildFile("spaced.xml"),
                    "<Bank>text<Program Name=\"A\"/>more<Program Name=\"B\"/></Bank>");
    // B is the fourth child node, after two pieces of text and A, but the second element, and
    // elements are what the number counts.
    EXPECT_EQ(textOf("[UsBk]/spaced.xml/2"), "<Program Name=\"B\"/>");
    test::writeText(presets.getChildFile("partsets.xml"),
                    "<Partsets><Partset Name=\"P\"/></Partsets>");
    EXPECT_EQ(textOf("[UsBk]/partsets.xml/1"), "<Partset Name=\"P\"/>");
    test::writeText(presets.getChildFile("other.xml"), "<Other><Program Name=\"A\"/></Other>");
    EXPECT_EQ(textOf("[UsBk]/other.xml/1"), "");
}

TEST_F(PresetTextTest, FilesOfEachKind)
{
    test::writeText(presets.getChildFile("Live/a.xml"), programText("A"));
    EXPECT_EQ(textOf("[User]/Live/a.xml"), programText("A"));
    EXPECT_EQ(textOf("[User]/Live/missing.xml"), "");

    // The same chunk goes into an FXP and an FXB; only the headers around it differ.
    const auto single = test::FxFile::chunkOf(*test::program("S"));
    test::writeBytes(presets.getChildFile("p.fxp"), test::FxFile::fxp(single));
    EXPECT_EQ(textOf("[UsFp]/p.fxp"), programText("S"));

    test::writeBytes(presets.getChildFile("s.fxb"), test::FxFile::fxb(single));
    EXPECT_EQ(textOf("[UsFb]/s.fxb/0"), programText("S"));
    const auto bank = test::bank({"X", "Y"});
    test::writeBytes(presets.getChildFile("b.fxb"),
                     test::FxFile::fxb(test::FxFile::chunkOf(*bank)));
    // For FXB files 0 is a valid number and means the whole document, be it a bank or a single
    // program. In XML banks 0 names nothing.
    EXPECT_EQ(textOf("[UsFb]/b.fxb/0"), toDocumentText(*bank));
    EXPECT_EQ(textOf("[UsFb]/b.fxb/2"), programText("Y"));
    EXPECT_EQ(textOf("[UsFb]/b.fxb/3"), "");
    // A negative number must not be taken for the whole document.
    EXPECT_EQ(textOf("[UsFb]/b.fxb/-1"), "");
    EXPECT_EQ(textOf("[UsFb]/s.fxb/1"), ""); // a single program has no members

    // Partset, host and favourites ids are well formed but name no preset text here, and text
    // without a known tag is treated alike.
    for (const char* id : {"[Part]/x.xml", "[FPrt]/Filter/1", "[Host]", "[Fvrt]/1", "", "junk"})
        EXPECT_EQ(textOf(id), "") << id;
}

TEST_F(PresetTextTest, IdsThatClimbOutOfTheLibraryReadNothing)
{
    // The file really exists one level above the preset folder, so an empty answer to the [User]
    // ids below comes from refusing the path and not from failing to find the file.
    const auto outside = presets.getParentDirectory().getChildFile("outside.xml");
    test::writeText(outside, programText("Out"));
    test::writeText(presets.getChildFile("inside.xml"), programText("In"));
    EXPECT_EQ(textOf("[User]/inside.xml"), programText("In"));
    EXPECT_EQ(textOf("[User]/../outside.xml"), "");
    // Goes down into x and up twice, which ends at the same outside file. A check of the first
    // path part alone would let it through.
    EXPECT_EQ(textOf("[User]/x/../../outside.xml"), "");
    EXPECT_EQ(textOf("[UsBk]/../outside.xml/1"), "");
}

} // namespace
} // namespace velmora
