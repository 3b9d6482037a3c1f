// Scanning one library folder for presets, with the word and favourites filters and batches.
#include "core/library/preset_finder.h"

#include "base/xml/xml_text.h"
#include "core/library/file_system.h"
#include "core/library/preset_file_writer.h"
#include "core/settings/locked_string_list.h"
#include "tests/core/library/library_files.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora
{
namespace
{

/// Keeps the sizes of the batches it was handed.
class BatchRecorder : public presetfinder::Callback
{
public:
    // Copies what it needs and leaves the batch as it was. Taking the handed records out of the
    // results is the scan's part, which the batch test checks by counting what remains.
    void presetFound(std::vector<FoundPreset>& batch) override
    {
        sizes.push_back(batch.size());
        for (const auto& preset : batch)
            ids.add(preset.id);
    }

    std::vector<std::size_t> sizes;
    juce::StringArray ids;
};

class PresetFinderTest : public ::testing::Test
{
protected:
    // Runs one scan and sorts the records by id, so that expectations don't depend on the order in
    // which the folder lists its files. With a callback, the returned vector holds just the
    // records that were not handed over in a batch.
    std::vector<FoundPreset> scan(const juce::String& folderId, const juce::StringArray& words = {},
                                  int mode = presetfinder::wordsMode,
                                  presetfinder::Callback* callback = nullptr,
                                  bool callerFlag = false) const
    {
        std::vector<FoundPreset> results;
        presetfinder::scan(mode, favourites, library, reader, words, folderId, callerFlag, results,
                           callback);
        std::sort(results.begin(), results.end(),
                  [](const auto& a, const auto& b) { return a.id < b.id; });
        return results;
    }

    /// The ids, one line each, for readable failures.
    static std::string idsOf(const std::vector<FoundPreset>& results)
    {
        juce::StringArray ids;
        for (const auto& preset : results)
            ids.add(preset.id);
        return ids.joinIntoString("\n").toStdString();
    }

    // Joins the expected ids the same way as idsOf, so that a mismatch shows both lists in full.
    static std::string lines(std::initializer_list<const char*> ids)
    {
        return juce::StringArray(ids.begin(), static_cast<int>(ids.size()))
            .joinIntoString("\n")
            .toStdString();
    }

    // Writes any document, banks included, at a path relative to the user's preset folder.
    void writeProgram(const juce::String& path, const juce::XmlElement& program) const
    {
        test::writeText(presets.getChildFile(path), toDocumentText(program));
    }

    test::TemporaryHome home;
    filesystem::FileSystemImpl library{""};
    PresetFileWriter reader;
    LockedStringList favourites;
    // Has to stay below library, which its initialiser asks for the folder.
    juce::File presets = juce::File(library.getLibraryFolder("Presets"));
};

TEST_F(PresetFinderTest, BanksAndProgramsOfEachFileKind)
{
    // The nameless second member gives no record but keeps its place in the count, so C is listed
    // as set.xml/3 and not as set.xml/2.
    auto xmlBank = test::bank({"A", "", "C"});
    // Child elements count from zero here and members in ids from one, so child 2 is member 3.
    // After sorting, it is results[1].
    xmlBank->getChildElement(2)->setAttribute("Tags", "t");
    xmlBank->getChildElement(2)->setAttribute("Author", "au");
    xmlBank->getChildElement(2)->setAttribute("Notes", "n");
    writeProgram("Live/set.xml", *xmlBank);
    writeProgram("Live/one.xml", *test::program("One"));
    // An FXB with a single program is listed with index 0 and not as a bank member, while the
    // members of b.fxb start at 1.
    test::writeBytes(presets.getChildFile("Live/s.fxb"),
                     test::FxFile::fxb(test::FxFile::chunkOf(*test::program("Single"))));
    test::writeBytes(presets.getChildFile("Live/b.fxb"),
                     test::FxFile::fxb(test::FxFile::chunkOf(*test::bank({"X", "Y"}))));
    test::writeBytes(presets.getChildFile("Live/p.fxp"),
                     test::FxFile::fxp(test::FxFile::chunkOf(*test::program("Fxp"))));
    // Lies one folder deeper and must not appear, since a scan covers the given folder and not its
    // subfolders.
    writeProgram("Live/Deeper/deep.xml", *test::program("Deep"));

    const auto results = scan("[User]/Live", {}, presetfinder::wordsMode, nullptr, true);
    EXPECT_EQ(idsOf(results),
              lines({"[UsBk]/Live/set.xml/1", "[UsBk]/Live/set.xml/3", "[UsFb]/Live/b.fxb/1",
                     "[UsFb]/Live/b.fxb/2", "[UsFb]/Live/s.fxb/0", "[UsFp]/Live/p.fxp",
                     "[User]/Live/one.xml"}));
    // In the order of the sorted ids. Capitals sort before small letters, so the tags come as
    // [UsBk], [UsFb], [UsFp], [User].
    const struct
    {
        FoundPresetKind kind;
        bool inBank;
        const char* name;
    } expected[] = {
        {FoundPresetKind::userBankMember, true, "A"},
        {FoundPresetKind::userBankMember, true, "C"},
        {FoundPresetKind::fxbBankMember, true, "X"},
        {FoundPresetKind::fxbBankMember, true, "Y"},
        {FoundPresetKind::singleProgramFile, false, "Single"},
        {FoundPresetKind::singleProgramFile, false, "Fxp"},
        {FoundPresetKind::userProgramFile, false, "One"},
    };
    // Stops the test on a mismatch, because the loop below uses the index of a result to read the
    // expected table.
    ASSERT_EQ(results.size(), std::size(expected));
    for (std::size_t i = 0; i < results.size(); ++i)
    {
        EXPECT_EQ(results[i].kind, expected[i].kind) << i;
        EXPECT_EQ(results[i].inBank, expected[i].inBank) << i;
        EXPECT_EQ(results[i].name, expected[i].name) << i;
        // The parent is the folder id given to the scan, with its [User] tag, even where the
        // record's own id carries the tag of another file kind.
        EXPECT_EQ(results[i].parentId, "[User]/Live") << i;
        EXPECT_TRUE(results[i].callerFlag) << i;
    }
    EXPECT_EQ(results[1].tags, "t");
    EXPECT_EQ(results[1].author, "au");
    EXPECT_EQ(results[1].notes, "n");

    // A folder that does not exist, a path that climbs out of the preset folder and a tag other
    // than the user's each give an empty list, not an error.
    EXPECT_TRUE(scan("[User]/Missing").empty());
    EXPECT_TRUE(scan("[User]/../Partsets").empty());
    EXPECT_TRUE(scan("[Fact]").empty());
}

TEST_F(PresetFinderTest, ForeignEmptyHiddenAndNamelessFilesAreSkipped)
{
    writeProgram("own.xml", *test::program("Own"));
    writeProgram("foreign.xml", *test::program("Foreign", {}, {}, {}, "Other"));
    // With an empty application the helper leaves the attribute out. A program file on its own has
    // to name the product, so this one is skipped.
    writeProgram("noapp.xml", *test::program("NoApp", {}, {}, {}, ""));
    writeProgram(".hidden.xml", *test::program("Hidden"));
    writeProgram("nameless.xml", *test::program(""));
    test::writeText(presets.getChildFile("empty.xml"), "");
    test::writeText(presets.getChildFile("junk.xml"), "not xml");
    // The program behind the declaration would be listed on its own; the document type declaration
    // is what keeps the file out.
    test::writeText(presets.getChildFile("doctype.xml"),
                    "<!DOCTYPE p [<!ENTITY a \"b\">]>" + toDocumentText(*test::program("Dtd")));
    // Names the right product but is neither a program nor a bank.
    test::writeText(presets.getChildFile("other.xml"),
                    "<Partset Application=\"Velmora\" Name=\"P\"/>");
    writeProgram("upper.XML", *test::program("Upper"));

    // A bank that names its product decides for its members; one that does not leaves it to them.
    auto foreignBank = test::bank({"F"});
    // The member F still names Velmora, yet the bank's own attribute wins and nothing is listed.
    foreignBank->setAttribute("Application", "Other");
    writeProgram("foreignbank.xml", *foreignBank);
    auto ownBank = test::bank({"M"});
    ownBank->setAttribute("Application", "Velmora");
    // Without its own attribute the member counts as own through the bank alone.
    ownBank->getChildElement(0)->removeAttribute("Application");
    writeProgram("ownbank.xml", *ownBank);
    auto mixed = test::bank({"Mine", "Theirs"});
    // The bank names no product, so each member is judged by itself: member 1 is listed and member
    // 2 is not.
    mixed->getChildElement(1)->setAttribute("Application", "Other");
    writeProgram("mixed.xml", *mixed);

    test::writeBytes(
        presets.getChildFile("foreign.fxp"),
        test::FxFile::fxp(test::FxFile::chunkOf(*test::program("F", {}, {}, {}, "Other"))));
    // An FXP stands for one program, so a bank inside it gives no records.
    test::writeBytes(presets.getChildFile("bank.fxp"),
                     test::FxFile::fxp(test::FxFile::chunkOf(*test::bank({"B"}))));
    // A hundred bytes are fewer than the 160 of an FXB header.
    test::writeBytes(presets.getChildFile("short.fxb"), juce::MemoryBlock(100, true));

    // The listing matches extensions ignoring case.
    EXPECT_EQ(idsOf(scan("[User]")), lines({"[UsBk]/mixed.xml/1", "[UsBk]/ownbank.xml/1",
                                            "[User]/own.xml", "[User]/upper.XML"}));
}

TEST_F(PresetFinderTest, WordsMustEachOccurInTheIdNameTagsOrAuthor)
{
    writeProgram("a.xml", *test::program("Deep Bass", "dark,mono", "Ana"));
    // The word dark occurs in the notes of this program and nowhere else in it. Notes are not
    // searched, so a search for dark finds a.xml by its tags and c.xml by its author, but not this
    // file.
    writeProgram("b.xml", *test::program("Bass two", "bright", "Bo", "dark notes"));
    writeProgram("c.xml", *test::program("Lead", "", "Dark Side"));

    // Both words must occur, but each may be in a different field and in either case: bass is in
    // the name and DARK in the tags.
    EXPECT_EQ(idsOf(scan("[User]", {"bass", "DARK"})), "[User]/a.xml");
    EXPECT_EQ(idsOf(scan("[User]", {"dark"})), lines({"[User]/a.xml", "[User]/c.xml"}));
    EXPECT_EQ(idsOf(scan("[User]", {"b.xml"})), "[User]/b.xml");
    EXPECT_EQ(scan("[User]").size(), 3u);
    EXPECT_TRUE(scan("[User]", {"notes"}).empty());

    // Words match as parts: "an" is found in Ana and "dee" in Deep.
    EXPECT_TRUE(presetfinder::matchesFilter(presetfinder::wordsMode, favourites, {"an", "dee"},
                                            "[User]/x.xml", "Deep", "", "Ana"));
    EXPECT_FALSE(presetfinder::matchesFilter(presetfinder::wordsMode, favourites, {"zz"},
                                             "[User]/x.xml", "Deep", "", "Ana"));

    // Differs from the file's id in case only and still marks it as a favourite.
    favourites.add("[user]/B.XML");
    favourites.add("[User]/gone.xml");
    // In favourites mode the words play no part. The entry for gone.xml adds nothing to a scan,
    // because records come from files that exist.
    EXPECT_EQ(idsOf(scan("[User]", {"nothing matches this"}, presetfinder::favouritesMode)),
              "[User]/b.xml");
    // The filter looks at the id and the list alone and does not ask whether the file is there.
    EXPECT_TRUE(presetfinder::matchesFilter(presetfinder::favouritesMode, favourites, {},
                                            "[User]/gone.xml", "", "", ""));
    EXPECT_FALSE(presetfinder::matchesFilter(presetfinder::favouritesMode, LockedStringList(), {},
                                             "[User]/b.xml", "", "", ""));
}

// A batch is handed over after every ten records made, and the remainder stays in the results.
// With 25 files that is two batches of ten and 5 left over, so a caller has to take the records
// from both places.
TEST_F(PresetFinderTest, RecordsArriveInBatchesOfTenMadeRecords)
{
    for (int i = 0; i < 25; ++i)
        writeProgram("p" + juce::String(i) + ".xml", *test::program("Pad " + juce::String(i)));

    BatchRecorder batches;
    std::vector<FoundPreset> results;
    presetfinder::scan(presetfinder::wordsMode, favourites, library, reader, {}, "[User]", false,
                       results, &batches);
    EXPECT_EQ(batches.sizes, (std::vector<std::size_t>{10, 10}));
    EXPECT_EQ(results.size(), 5u);
    EXPECT_EQ(batches.ids.size(), 20);

    // Records that do not match still count towards a batch.
    BatchRecorder filtered;
    results.clear();
    // The search word contains a space and is matched as one piece. Ids such as p1.xml don't
    // contain it, so the names alone decide.
    presetfinder::scan(presetfinder::wordsMode, favourites, library, reader, {"Pad 1"}, "[User]",
                       false, results, &filtered);
    std::size_t handed = 0;
    for (const auto size : filtered.sizes)
        handed += size;
    // 25 records made still give two batches, though only 11 match. How the matches spread over
    // the batches depends on the folder's order, so the test adds them up instead of expecting
    // sizes.
    EXPECT_EQ(filtered.sizes.size(), 2u);
    EXPECT_EQ(handed + results.size(), 11u); // Pad 1 and Pad 10 to Pad 19

    results.clear();
    // Without a callback there is nobody to hand batches to, and all 25 records stay in the
    // results.
    presetfinder::scan(presetfinder::wordsMode, favourites, library, reader, {}, "[User]", false,
                       results, nullptr);
    EXPECT_EQ(results.size(), 25u);
}

TEST_F(PresetFinderTest, ACallbackThatAsksToStopEndsTheScanBeforeItsNextFile)
{
    for (int i = 0; i < 25; ++i)
        writeProgram("p" + juce::String(i) + ".xml", *test::program("Pad " + juce::String(i)));
    // Adds a second file kind. If a stop ended only the run through the XML files, this record
    // could still reach the results.
    test::writeBytes(presets.getChildFile("s.fxp"),
                     test::FxFile::fxp(test::FxFile::chunkOf(*test::program("Fxp"))));

    struct Stopper final : BatchRecorder
    {
        // Becomes true as soon as the inherited presetFound has stored one batch size.
        bool shouldStop() override { return !sizes.empty(); }
    } stopper;
    std::vector<FoundPreset> results;
    presetfinder::scan(presetfinder::wordsMode, favourites, library, reader, {}, "[User]", false,
                       results, &stopper);
    EXPECT_EQ(stopper.sizes, (std::vector<std::size_t>{10}));
    // The first batch has left the results, and no later file may add to them.
    EXPECT_TRUE(results.empty());
}

} // namespace
} // namespace velmora
