// Folder, category and preset changes of the preset manager, on a real library in a temporary
// home.
#include "editor/presets/library_edits.h"

#include "core/library/library_names.h"
#include "core/settings/settings.h"
#include "tests/editor/presets/library_fixture.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// Checks the library's edit functions by what they return and by what they leave on disk, in the
// settings and in the favourites. Google Test builds a new fixture for every test, so each starts
// from its own library. The first two tests run a table of names through a check and then apply
// renames and deletions; the last hands made-up rows to the deletion and reads its report.
class LibraryEditsTest : public ::testing::Test, protected test::LibraryFixture
{
};

TEST_F(LibraryEditsTest, FolderNamesAreCheckedBeforeTheFolderIsRenamed)
{
    const auto folder = presets.getChildFile("Pads");
    folder.createDirectory();
    presets.getChildFile("Leads").createDirectory();
    const auto parent = presets.getFullPathName();
    const struct
    {
        const char* name;
        // Empty where the name is accepted. Pads may keep its own name although that folder
        // exists, while Leads, a sibling on disk, is refused.
        const char* problem;
    } cases[] = {
        {"Pads", ""},
        {"", "Please specify a new name for this folder."},
        {".Pads", library::kInvalidLettersMessage},
        {"a/b", library::kInvalidLettersMessage},
        {"Leads", "A folder with that name already exists. Please choose another name."},
        {"Strings", ""},
        {"C# Pads, slow", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(library::folderRenameProblem("Pads", parent, c.name), c.problem) << c.name;

    // The program shows that a rename carries the contents along and that deleting takes a folder
    // that is not empty.
    writeProgram("Pads/p.xml", "P");
    EXPECT_TRUE(library::renameFolder(folder, "Pads"));
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_FALSE(library::renameFolder(folder, ".x"));
    EXPECT_TRUE(library::renameFolder(folder, "Strings"));
    EXPECT_TRUE(presets.getChildFile("Strings/p.xml").existsAsFile());
    EXPECT_TRUE(library::deleteFolder(presets.getChildFile("Strings")));
    EXPECT_FALSE(presets.getChildFile("Strings").exists());
}

TEST_F(LibraryEditsTest, CategoriesAreKeptSortedAndUniqueIgnoringCase)
{
    library::addCategory(&settings, "pads");
    library::addCategory(&settings, "Bass");
    const auto categories = settings::getPresetCategories(&settings);
    EXPECT_EQ(categories, juce::StringArray({"Bass", "pads"}));

    const struct
    {
        // Empty for a new category, which changes the wording for an empty name. With an old name,
        // pads may stay pads, but BASS still collides with Bass.
        const char* oldName;
        const char* name;
        const char* problem;
    } cases[] = {
        {"", "", "Please specify a name for this category."},
        {"", "PADS", "A category with that name already exists. Please choose another name."},
        {"", "a,b", library::kInvalidLettersMessage},
        {"", "Leads", ""},
        {"pads", "pads", ""},
        {"pads", "", "Please specify a new name for this category."},
        {"pads", "BASS", "A category with that name already exists. Please choose another name."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(library::categoryNameProblem(categories, c.oldName, c.name), c.problem)
            << c.oldName << " -> " << c.name;

    EXPECT_TRUE(library::renameCategory(&settings, "pads", "Atmos"));
    // Atmos replaces pads, which was last, yet comes first: the list is sorted again after a
    // rename.
    EXPECT_EQ(settings::getPresetCategories(&settings), juce::StringArray({"Atmos", "Bass"}));
    // An unknown old name fails and adds nothing: New is absent from the list checked at the end.
    EXPECT_FALSE(library::renameCategory(&settings, "gone", "New"));
    library::removeCategory(&settings, "BASS");
    EXPECT_EQ(settings::getPresetCategories(&settings), juce::StringArray({"Atmos"}));
}

FoundPreset found(const juce::String& id, const juce::String& name, FoundPresetKind kind,
                  bool inBank = false)
{
    FoundPreset preset;
    preset.id = id;
    preset.name = name;
    preset.kind = kind;
    preset.inBank = inBank;
    return preset;
}

TEST_F(LibraryEditsTest, DeletingHidesFactoryPresetsDeletesFilesAndNamesTheProtectedOnes)
{
    writeProgram("a.xml", "A");
    // In a folder of its own, so the protection leaves a.xml and s.fxb deletable.
    const auto locked = writeProgram("Locked/b.xml", "B");
    test::writeBytes(presets.getChildFile("s.fxb"),
                     test::FxFile::fxb(test::FxFile::chunkOf(*test::program("S"))));
    // Being local, it is destroyed before the fixture, so the folder is writable again when the
    // temporary home goes.
    test::LibraryFixture::Protection protection(locked.getParentDirectory());
    if (!protection.held)
        GTEST_SKIP() << "no way to protect a file here";

    const std::vector<FoundPreset> results{
        found("[Fact]/2", "Factory", FoundPresetKind::factoryProgram),
        found("[User]/a.xml", "A", FoundPresetKind::userProgramFile),
        found("[User]/Locked/b.xml", "B", FoundPresetKind::userProgramFile),
        found("[UsFb]/s.fxb/0", "S", FoundPresetKind::singleProgramFile),
        found("[UsBk]/bank.xml/1", "Member", FoundPresetKind::userBankMember, true),
        found("[User]/missing.xml", "Missing", FoundPresetKind::userProgramFile),
        found("[UsFb]/drums.fxb/2", "Kick", FoundPresetKind::fxbBankMember, true),
        found("[UsFb]/drums.fxb/3", "Snare", FoundPresetKind::fxbBankMember, true),
    };
    LockedStringList favourites(juce::StringArray({"[Fact]/2", "[UsFb]/s.fxb/0", "[User]/x"}));
    // One factory preset is hidden beforehand to show that deleting another appends to the list:
    // 7, then 2.
    settings::setDeletedFactoryPresets(&settings, LockedStringList("[Fact]/7"));

    // Row 9 lies past the eight results and row 3 comes twice; neither may add a removal.
    const auto deletion = library::deletePresets(results, {5, 3, 0, 7, 1, 2, 4, 9, 3, 6},
                                                 fileSystem, &settings, favourites);

    // Removed rows come once each, highest first, so a caller can erase them in turn without
    // shifting those still to go. Row 5 counts as removed although its file is missing. Rows 2, 4,
    // 6 and 7 stay, and the message passes over row 4, the member of a user bank.
    EXPECT_EQ(deletion.removedRows, (std::vector<int>{5, 3, 1, 0}));
    // A program of an FXB bank stays with its bank file, and the user learns why.
    EXPECT_EQ(deletion.message, "The following files could not be deleted:\nB.xml\n"
                                "The following files could not be deleted because they are part "
                                "of an FXB bank file:\nKick\nSnare\n");
    EXPECT_FALSE(presets.getChildFile("a.xml").exists());
    EXPECT_FALSE(presets.getChildFile("s.fxb").exists());
    EXPECT_TRUE(locked.existsAsFile());
    // Hiding a factory preset drops it from the favourites just as deleting a file does; an id
    // outside the results stays.
    EXPECT_EQ(favourites.getStrings(), juce::StringArray({"[User]/x"}));
    EXPECT_EQ(settings::getDeletedFactoryPresets(&settings).getStrings(),
              juce::StringArray({"[Fact]/7", "[Fact]/2"}));
}

} // namespace
} // namespace velmora
