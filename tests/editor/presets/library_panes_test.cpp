// The library tree and the result list off-screen, on a real processor in a temporary home:
// the roots per mode, listings per item, the search thread, deleting, favourites and drops.
#include "base/xml/xml_text.h"
#include "core/plugin_core.h"
#include "core/presets/preset_manager_model.h"
#include "core/settings/settings.h"
#include "editor/presets/found_presets_list.h"
#include "editor/presets/preset_tree_view_item.h"
#include "tests/core/library/library_files.h"
#include "tests/support/juce_printers.h"
#include "tests/support/temporary_home.h"
#include "tests/ui/message_loop.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora
{
namespace
{

// Drives the library tree and the result list together: selecting a tree item fills the list, and
// both report to one recorder whose ids the tests compare. Tests put files, settings and
// favourites in place first, then call open(), which builds both panes on a real plugin core, and
// then select items or rows. Listings can be read straight after a selection, except in the search
// test, which turns synchronous mode off and has to pump the message loop.
class Recorder final : public FoundPresetsList::Listener, public PresetLibraryTree::Listener
{
public:
    void foundPresetSelected(const FoundPreset& preset) override { selected.add(preset.id); }
    void foundPresetDoubleClicked(const FoundPreset& preset) override { opened.add(preset.id); }
    void libraryItemSelected(const juce::String& id) override { folders.add(id); }

    juce::StringArray selected, opened, folders;
};

class LibraryPanesTest : public ::testing::Test
{
protected:
    void open(PresetManagerMode mode, const juce::String& bankText = {})
    {
        // The tree was given a reference to the list, so it has to go first. Resetting both lets a
        // test call open() again in another mode.
        tree.reset();
        list.reset();
        PresetBrowserServices services;
        services.mode = mode;
        services.settings = core.getSettings();
        services.fileSystem = core.getFileSystem();
        services.reader = core.getPresetFileWriter();
        services.factoryBank = core.getFactoryBank();
        services.presetLoader = &core;
        services.favourites = &favourites;
        services.bankText = bankText;
        list = std::make_unique<FoundPresetsList>(services, &recorder);
        list->setSize(300, 400);
        tree = std::make_unique<PresetLibraryTree>(services, *list, &recorder);
    }

    juce::File writeProgram(const juce::String& path, const juce::String& name,
                            const juce::String& tags = {}) const
    {
        auto file = presets.getChildFile(path);
        test::writeText(file, toDocumentText(*test::program(name, tags)));
        return file;
    }

    juce::StringArray rootNames() const
    {
        juce::StringArray names;
        for (int i = 0; i < tree->getRoot().getNumSubItems(); ++i)
            names.add(dynamic_cast<PresetTreeViewItem*>(tree->getRoot().getSubItem(i))->getName());
        return names;
    }

    /// Sorted: folders list in the order of the directory listing.
    juce::StringArray rowIds() const
    {
        juce::StringArray ids;
        for (const auto& preset : list->getResults())
            ids.add(preset.id);
        // Case counts in this order, so capitals come before small letters in the expected arrays.
        ids.sort(false);
        return ids;
    }

    // The order of the members matters. The home comes before the core, whose file system then
    // supplies the presets folder, and JUCE is initialised before the core and the panes.
    // Destruction runs backwards: the tree goes before the list it refers to, and both go before
    // the recorder, favourites and core they were given.
    test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    PluginCore core;
    juce::File presets = juce::File(core.getFileSystem()->getLibraryFolder("Presets"));
    LockedStringList favourites;
    Recorder recorder;
    std::unique_ptr<FoundPresetsList> list;
    std::unique_ptr<PresetLibraryTree> tree;
};

TEST_F(LibraryPanesTest, TheRootsDependOnTheModeAndTheHostBank)
{
    open(PresetManagerMode::load);
    EXPECT_EQ(rootNames(), juce::StringArray({"Factory", "User", "Favourites", "Categories"}));
    open(PresetManagerMode::save, toDocumentText(*test::bank({"Held"})));
    EXPECT_EQ(rootNames(), juce::StringArray({"Bank", "User"}));
    open(PresetManagerMode::editMidiPrograms, toDocumentText(*test::bank({"Held"})));
    EXPECT_EQ(rootNames(),
              juce::StringArray({"Factory", "Bank", "User", "Favourites", "Categories"}));
}

TEST_F(LibraryPanesTest, EachItemListsItsPresetsAndTellsTheManager)
{
    writeProgram("Pads/warm.xml", "Warm Pad");
    // Matches the category by its tag alone, where Warm Pad matches by name and in another case.
    // Cold matches by neither.
    writeProgram("Pads/Deep/deep.xml", "Deep", "warm");
    writeProgram("cold.xml", "Cold");
    settings::setPresetCategories(core.getSettings(), {"warm"});
    settings::setDeletedFactoryPresets(core.getSettings(), LockedStringList("[Fact]/1"));
    favourites.add("[User]/cold.xml");
    open(PresetManagerMode::load);

    tree->selectId("[User]/Pads/Deep");
    EXPECT_EQ(tree->getSelectedFolderId(), "[User]/Pads/Deep");
    EXPECT_EQ(rowIds(), juce::StringArray({"[User]/Pads/Deep/deep.xml"}));
    EXPECT_EQ(list->getRequestText(), "[User]/Pads/Deep");

    // A category searches every preset, the factory's too, for its words.
    tree->selectId("[Ctgr]/warm");
    // The factory bank may add matches of its own, so the user files are looked up one by one and
    // the loop then checks that no row lacks the word.
    const auto ids = rowIds();
    EXPECT_TRUE(ids.contains("[User]/Pads/Deep/deep.xml"));
    EXPECT_TRUE(ids.contains("[User]/Pads/warm.xml"));
    EXPECT_FALSE(ids.contains("[User]/cold.xml"));
    for (const auto& preset : list->getResults())
        EXPECT_TRUE(
            (preset.name + preset.tags + preset.id + preset.author).containsIgnoreCase("warm"))
            << preset.id;

    tree->selectId("[Fvrt]");
    EXPECT_EQ(rowIds(), juce::StringArray({"[User]/cold.xml"}));

    tree->selectId("[Fact]");
    EXPECT_EQ(list->getResults().size(), 31u); // the first of 32 is hidden
    EXPECT_FALSE(rowIds().contains("[Fact]/1"));
    // The menu choice is applied directly, without a popup. The list refreshes in place, from 31
    // rows to 32, and the recorder hears of no further selection.
    tree->findItem("[Fact]")->menuResult(PresetTreeViewItem::restoreFactoryPresets);
    EXPECT_EQ(list->getResults().size(), 32u);

    EXPECT_EQ(recorder.folders,
              juce::StringArray({"[User]/Pads/Deep", "[Ctgr]/warm", "[Fvrt]", "[Fact]"}));
}

TEST_F(LibraryPanesTest, ANewRequestStopsTheRunningSearchAndClosingNeverTouchesTheGoneList)
{
    // So many files keep the search thread busy, so that the folder request can arrive while it is
    // still running.
    for (int i = 0; i < 5000; ++i)
        writeProgram("Many/p" + juce::String(i) + ".xml", "Preset " + juce::String(i));
    writeProgram("Few/only.xml", "Only");
    open(PresetManagerMode::load);
    // From here on results arrive through the message loop, so each check has to wait for the
    // search to end.
    list->setSynchronous(false);

    list->startSearch(presetfinder::wordsMode, {}, "Preset");
    list->listFolder("[User]/Few");
    ASSERT_TRUE(test::pumpUntil([this] { return !list->isSearching(); }));
    // Delivers whatever is still queued: a late batch from the stopped search would show up as
    // extra rows in the next check.
    test::pumpPending();
    EXPECT_EQ(rowIds(), juce::StringArray({"[User]/Few/only.xml"}));

    // The whole search, once it may finish.
    list->startSearch(presetfinder::wordsMode, {}, "\"Preset 49\"");
    ASSERT_TRUE(test::pumpUntil([this] { return !list->isSearching(); }));
    EXPECT_EQ(list->getResults().size(), 111u); // 49, 490-499, 4900-4999

    // Closing the manager in the middle of a search: the thread stops before the list goes.
    list->startSearch(presetfinder::wordsMode, {}, "Preset");
    // Waits for the first rows, so that closing falls in the middle of the search.
    test::pumpUntil([this] { return !list->getResults().empty(); });
    tree.reset();
    list.reset();
    // A message left over from the search would run now, with the list already destroyed.
    test::pumpPending();
}

TEST_F(LibraryPanesTest, RowsDragOutAsADescriptionAndDropOntoUserFoldersOnly)
{
    writeProgram("Src/a.xml", "A");
    writeProgram("Src/b.xml", "B");
    presets.getChildFile("Target").createDirectory();
    open(PresetManagerMode::load);
    tree->selectId("[User]/Src");
    juce::SparseSet<int> both;
    // The end of the range is exclusive: {0, 2} selects rows 0 and 1.
    both.addRange({0, 2});
    const auto description = list->getDragSourceDescription(both).toString();
    // A reference into the list, good only until the drop below takes the rows out. The expected
    // text is built from it because the order of the two files is not fixed.
    const auto& rows = list->getResults();
    EXPECT_EQ(description, "[User]/Src\n" + rows[0].id + "\nmove\n" + rows[1].id + "\nmove\n");

    // Asked with the pointer over an item (the tree view asks the parent too, for an
    // insertion: it refuses).
    tree->setSize(200, 400);
    // Without a size and a layout the items have no positions to point at.
    test::pumpPending(); // the tree lays out its rows
    // Asks item id whether it takes the drag while the pointer is over item at; the two differ
    // where a parent is asked about its child's row.
    const auto over = [this, &description](const juce::String& id, const juce::String& at)
    {
        auto* item = tree->findItem(at);
        // An item's rectangle also spans its open children, so it is cut to the height of its own
        // row. Otherwise the centre of [User] would fall on one of its folders.
        const auto position =
            item->getItemPosition(true).withHeight(item->getItemHeight()).getCentre();
        const juce::DragAndDropTarget::SourceDetails details(description, nullptr, position);
        return tree->findItem(id)->isInterestedInDragSource(details);
    };
    // The rows already lie in this folder, so it refuses them.
    EXPECT_FALSE(over("[User]/Src", "[User]/Src"));
    EXPECT_FALSE(over("[User]", "[User]/Src"));
    EXPECT_TRUE(over("[User]/Target", "[User]/Target"));
    EXPECT_TRUE(over("[User]", "[User]"));
    EXPECT_FALSE(over("[Fact]", "[Fact]"));

    tree->findItem("[User]/Target")->dropDescription(description, false);
    EXPECT_TRUE(presets.getChildFile("Target/a.xml").existsAsFile());
    EXPECT_FALSE(presets.getChildFile("Src/a.xml").exists());
    EXPECT_TRUE(list->getResults().empty()); // moved rows leave the list

    tree->selectId("[Fact]");
    juce::SparseSet<int> first;
    first.addRange({0, 1});
    EXPECT_EQ(list->getDragSourceDescription(first).toString(), "[Fact]\n[Fact]/1\ncopy\n");
    // A factory preset is exported into the folder like a bank member; the row stays.
    tree->findItem("[User]/Target")->dropDescription("[Fact]\n[Fact]/1\ncopy\n", true);
    // The moved a.xml and b.xml plus the exported factory preset.
    EXPECT_EQ(presets.getChildFile("Target").getNumberOfChildFiles(juce::File::findFiles), 3);
    EXPECT_EQ(list->getResults().size(), 32u);
}

TEST_F(LibraryPanesTest, DeletingAndFavouritesWorkOnTheSelectedRows)
{
    writeProgram("a.xml", "A");
    writeProgram("b.xml", "B");
    writeProgram("c.xml", "C");
    open(PresetManagerMode::load);
    tree->selectId("[User]");
    ASSERT_EQ(rowIds(), juce::StringArray({"[User]/a.xml", "[User]/b.xml", "[User]/c.xml"}));

    // Rows are looked up by id, as the directory listing decides their order.
    list->selectPresetById("[User]/c.xml");
    const int c = list->getListBox().getSelectedRow();
    list->selectPresetById("[User]/a.xml");
    const int a = list->getListBox().getSelectedRow();
    // Adds c to the selection instead of replacing it, so a and c are both selected.
    list->getListBox().selectRow(c, false, false);
    // Acts on the whole selection although it names row a: both presets become favourites.
    list->applyMenuResult(3, a);
    auto favoured = favourites.getStrings();
    favoured.sort(false);
    EXPECT_EQ(favoured, juce::StringArray({"[User]/a.xml", "[User]/c.xml"}));
    // This choice takes only the row it names, and the two selected rows stay selected.
    list->applyMenuResult(1, c);
    EXPECT_EQ(settings::getDefaultPreset(core.getSettings()), "[User]/c.xml");
    EXPECT_EQ(list->getSelectedPresets().size(), 2u);

    list->deleteRows(list->getListBox().getSelectedRows(), false);
    EXPECT_EQ(rowIds(), juce::StringArray({"[User]/b.xml"}));
    EXPECT_FALSE(presets.getChildFile("a.xml").exists());
    // Deleting the files also took their ids out of the favourites.
    EXPECT_TRUE(favourites.isEmpty());
}

TEST_F(LibraryPanesTest, SelectingARowShowsItAndInLoadModeAuditionsItOnceLoadingIsOn)
{
    writeProgram("a.xml", "Audition Me");
    writeProgram("b.xml", "B");
    open(PresetManagerMode::load);
    tree->selectId("[User]");
    list->selectPresetById("[User]/b.xml");
    auto* model = core.getPresetManagerModel();
    // Loading on selection is off after open(), so choosing b.xml left the processor's preset
    // alone.
    EXPECT_NE(model->getPresetAttributes().getName(), "B");
    list->setLoadOnSelect(true);
    list->selectPresetById("[User]/a.xml");
    EXPECT_EQ(model->getPresetAttributes().getName(), "Audition Me");
    // The listener hears of both selections, whether or not the preset was loaded.
    EXPECT_EQ(recorder.selected, juce::StringArray({"[User]/b.xml", "[User]/a.xml"}));
    // Covers every row of the list, not just the selected one.
    auto found = list->getFoundPresetIds().getStrings();
    found.sort(false);
    EXPECT_EQ(found, juce::StringArray({"[User]/a.xml", "[User]/b.xml"}));
}

} // namespace
} // namespace velmora
