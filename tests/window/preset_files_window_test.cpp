// The preset manager's library edits as whole journeys in a real window, driven by real X
// input: presets and folders deleted and factory presets restored, presets moved and copied by
// real drags, MIDI programs assigned and then played by program changes through the processor,
// and a manager that closes while a drag or one of its questions is still going on.

#include "base/xml/xml_text.h"
#include "core/library/file_system.h"
#include "core/presets/preset_manager_model.h"
#include "core/settings/settings.h"
#include "editor/presets/found_presets_list.h"
#include "editor/presets/midi_programs_list_box.h"
#include "editor/presets/preset_manager_component.h"
#include "editor/presets/preset_tree_view_item.h"
#include "tests/core/library/library_files.h"
#include "tests/window/editor_window.h"

#include <algorithm>

namespace velmora
{
namespace
{

constexpr int kMix = 5;
constexpr int kLoadPreset = 1021;
constexpr int kEditMidiPrograms = 1023;

/// The position of `text` among the entries of `menu`, separators included, counting from 0.
int menuIndex(const juce::PopupMenu& menu, const juce::String& text)
{
    int index = 0;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next(); ++index)
        if (!it.getItem().isSeparator && it.getItem().text == text)
            return index;
    return -1;
}

class PresetFilesWindow : public test::EditorWindow
{
protected:
    void TearDown() override
    {
        // A question that outlived its manager is still on the screen.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            modal->exitModalState(0);
            test::loopFor(20);
        }
        EditorWindow::TearDown();
    }

    juce::File presets() const
    {
        return juce::File(core->getFileSystem()->getLibraryFolder("Presets"));
    }

    /// A user preset whose Mix is `mix`, at `path` below the presets folder.
    juce::File writePreset(const juce::String& path, const juce::String& name, double mix) const
    {
        auto document = test::program(name);
        document->getChildByName("Parameters")->setAttribute("Mix", mix);
        auto file = presets().getChildFile(path);
        test::writeText(file, toDocumentText(*document));
        return file;
    }

    /// Opens the manager through the editor's command and waits until it shows.
    /// Null when it did not open.
    PresetManagerComponent* openManager(int command)
    {
        if (!editor->handleCommand(command, 0) ||
            !test::loopUntil([this] { return manager() != nullptr && manager()->isShowing(); }))
            return nullptr;
        test::loopFor(100);
        return manager();
    }

    PresetManagerComponent* manager() const { return editor->getPresetManager(); }
    PresetLibraryTree& tree() { return manager()->getTree(); }
    FoundPresetsList& list() { return manager()->getFoundPresetsList(); }

    /// The tree item `id`, its parents opened first; null (and a failure) when it is not there.
    PresetTreeViewItem* item(const juce::String& id)
    {
        const auto parent = id.upToLastOccurrenceOf("/", false, false);
        if (parent != id && parent.isNotEmpty())
            if (auto* above = tree().findItem(parent))
                above->setOpen(true);
        // The tree places its rows some time after they change.
        PresetTreeViewItem* found = nullptr;
        const bool placed = test::loopUntil(
            [&]
            {
                found = tree().findItem(id);
                if (found == nullptr)
                    return false;
                auto* shown = tree().getItemComponent(found);
                return shown != nullptr && shown->isShowing() &&
                       tree().getItemAt(found->getItemPosition(true).getCentreY()) == found;
            });
        EXPECT_TRUE(placed) << id;
        return placed ? found : nullptr;
    }

    juce::Point<int> itemCentre(const juce::String& id)
    {
        auto* at = item(id);
        if (at == nullptr)
            return {};
        const auto area = at->getItemPosition(true).withHeight(at->getItemHeight());
        return onScreen(tree(), area.getCentre().withX(area.getX() + 40));
    }

    /// The position of `text` in the menu of the tree item `id`.
    int treeMenuIndex(const juce::String& id, const juce::String& text)
    {
        auto* at = item(id);
        return at != nullptr ? menuIndex(at->createMenu(), text) : -1;
    }

    /// Clicks a tree item and waits for its listing.
    void selectItem(const juce::String& id)
    {
        clickUntil(itemCentre(id), [&] { return tree().getSelectedFolderId() == id; });
        ASSERT_TRUE(test::loopUntil(
            [&] { return tree().getSelectedFolderId() == id && !list().isSearching(); }))
            << id << " clicked, " << tree().getSelectedFolderId() << " selected";
        test::loopFor(50);
    }

    int rowOf(const juce::String& name)
    {
        const auto& results = list().getResults();
        for (std::size_t row = 0; row < results.size(); ++row)
            if (results[row].name == name)
                return static_cast<int>(row);
        ADD_FAILURE() << "no row " << name;
        return 0;
    }

    juce::Point<int> rowCentre(const juce::String& name)
    {
        // The rows' components come some time after the results, and clicks need them.
        auto& box = list().getListBox();
        const int row = rowOf(name);
        EXPECT_TRUE(test::loopUntil(
            [&]
            {
                for (auto* shown : box.getViewport()->getViewedComponent()->getChildren())
                    if (box.getRowNumberOfComponent(shown) == row && shown->isShowing())
                        return true;
                return false;
            }))
            << name;
        return onScreen(box, box.getRowPosition(row, true).getCentre().withX(60));
    }

    std::vector<juce::String> rowNames()
    {
        std::vector<juce::String> names;
        for (const auto& preset : list().getResults())
            names.push_back(preset.name);
        return names;
    }

    /// Opens the popup menu at `at` with the right button and clicks its entry `index`.
    void chooseFromMenu(juce::Point<int> at, int index)
    {
        ASSERT_GE(index, 0);
        moveTo(at);
        xdo({"click", "3"});
        ASSERT_TRUE(test::loopUntil(
            [] { return juce::Component::getCurrentlyModalComponent() != nullptr; }));
        test::loopFor(100);
        const auto entries = test::menuEntries(*juce::Component::getCurrentlyModalComponent());
        ASSERT_GT(entries.size(), static_cast<std::size_t>(index));
        auto& entry = *entries[static_cast<std::size_t>(index)];
        click(onScreen(entry, entry.getLocalBounds().getCentre()));
    }

    /// Waits for a question or warning that says `text` and answers it with `button`.
    static void answer(const juce::String& text, const juce::String& button)
    {
        const auto message = answerAlert(button);
        EXPECT_TRUE(message.contains(text)) << message;
    }

    static void pressAt(juce::Point<int> at)
    {
        moveTo(at);
        xdo({"mousedown", "1"});
    }

    void dragTo(juce::Point<int> from, juce::Point<int> to, const juce::String& withKey = {})
    {
        dragAndDrop(*manager(), from, to, withKey);
    }

    /// Clicks `at` until `done` holds. A window that has just left JUCE's desktop (an answered
    /// alert, a closed menu, a dropped drag image) may still be mapped on the X server for a
    /// moment and take the click; the user then clicks again.
    void clickUntil(juce::Point<int> at, const std::function<bool()>& done)
    {
        click(at);
        for (int i = 0; i < 30 && !done(); ++i)
            test::loopFor(10);
        if (!done())
            click(at);
        EXPECT_TRUE(test::loopUntil(done));
    }

    void selectRow(const juce::String& name)
    {
        const auto at = rowCentre(name);
        const int row = rowOf(name);
        clickUntil(at, [&] { return list().getListBox().isRowSelected(row); });
    }

    /// Closes the manager with its OK or Cancel button.
    void closeWith(juce::Button& button)
    {
        clickUntil(centreOf(button), [this] { return editor->getPresetManager() == nullptr; });
    }

    juce::String programName() const
    {
        return core->getPresetManagerModel()->getPresetAttributes().getName();
    }
};

TEST_F(PresetFilesWindow, DeletesPresetsAndFoldersAfterTheQuestionAndRestoresFactoryPresets)
{
    writePreset("Keep/Alpha.xml", "Alpha", 0.2);
    const auto beta = writePreset("Keep/Beta.xml", "Beta", 0.3);
    writePreset("Keep/Gamma.xml", "Gamma", 0.4);
    const auto old = writePreset("Old/Inner/Delta.xml", "Delta", 0.5);
    openEditor();
    const auto before = programName();
    const auto mixBefore = value(kMix);
    auto* manager = openManager(kLoadPreset);
    ASSERT_NE(manager, nullptr);

    // The Delete key asks first; "No" keeps the file, "Yes" removes it and its row.
    selectItem("[User]/Keep");
    auto names = rowNames();
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (std::vector<juce::String>{"Alpha", "Beta", "Gamma"}));
    selectRow("Alpha");
    ASSERT_TRUE(test::loopUntil([&] { return programName() == "Alpha"; })); // auditioned
    key("Delete");
    answer("Are you sure you want to remove the selected preset?", "No");
    EXPECT_TRUE(presets().getChildFile("Keep/Alpha.xml").existsAsFile());
    // On a loaded machine the keys may not be back with the list yet once the question has
    // gone; the user clicks the row again before the key.
    click(rowCentre("Alpha"));
    ASSERT_TRUE(test::loopUntil([this] { return list().getListBox().hasKeyboardFocus(true); }));
    key("Delete");
    answer("Are you sure you want to remove the selected preset?", "Yes");
    EXPECT_FALSE(presets().getChildFile("Keep/Alpha.xml").exists());
    // The properties no longer show it, and OK has nothing to load.
    EXPECT_TRUE(manager->getSelectedPresetId().isEmpty());
    EXPECT_TRUE(manager->getNameText().isEmpty());
    names = rowNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<juce::String>{"Beta", "Gamma"}));

    // Two rows at once through the row's menu: the plural question.
    selectRow("Beta");
    click(rowCentre("Gamma"), "shift");
    ASSERT_EQ(list().getSelectedPresets().size(), 2u);
    chooseFromMenu(rowCentre("Gamma"), 2); // "Add to Favourites", "Set as Default", "Delete"
    answer("Are you sure you want to remove the selected presets?", "Yes");
    EXPECT_FALSE(beta.exists());
    EXPECT_FALSE(presets().getChildFile("Keep/Gamma.xml").exists());
    EXPECT_TRUE(rowNames().empty());
    EXPECT_TRUE(presets().getChildFile("Keep").isDirectory());

    // A folder with a sub-folder: its menu asks, "Yes" removes it all, the parent is selected.
    selectItem("[User]/Old");
    chooseFromMenu(itemCentre("[User]/Old"), treeMenuIndex("[User]/Old", "Delete Folder"));
    answer("Would you like to delete this folder and all of its contents?", "Yes");
    EXPECT_FALSE(old.exists());
    EXPECT_FALSE(presets().getChildFile("Old").exists());
    EXPECT_TRUE(test::loopUntil([&] { return tree().findItem("[User]/Old") == nullptr; }));
    EXPECT_EQ(tree().getSelectedFolderId(), "[User]");
    EXPECT_NE(tree().findItem("[User]/Keep"), nullptr);

    // A factory preset is only hidden; "Restore Factory Presets" brings it back.
    selectItem("[Fact]");
    const auto factory = rowNames();
    ASSERT_GE(factory.size(), 2u);
    const auto hidden = list().getResults()[static_cast<std::size_t>(rowOf(factory[1]))].id;
    selectRow(factory[1]);
    key("Delete");
    answer("Are you sure you want to remove the selected preset?", "Yes");
    EXPECT_EQ(rowNames().size(), factory.size() - 1);
    EXPECT_TRUE(settings::getDeletedFactoryPresets(core->getSettings()).contains(hidden));
    chooseFromMenu(itemCentre("[Fact]"), treeMenuIndex("[Fact]", "Restore Factory Presets"));
    EXPECT_TRUE(test::loopUntil([&] { return rowNames() == factory; }));
    EXPECT_TRUE(settings::getDeletedFactoryPresets(core->getSettings()).isEmpty());

    // Cancel: the program from before the audition comes back; the deletions stay.
    closeWith(manager->getCancelButton());
    EXPECT_EQ(programName(), before);
    EXPECT_FLOAT_EQ(value(kMix), mixBefore);
    EXPECT_FALSE(presets().getChildFile("Keep/Alpha.xml").exists());
}

TEST_F(PresetFilesWindow, RealDragsMoveCopyExportAndRefuseWhereOnlyUserFoldersTakeThem)
{
    const auto moved = writePreset("Src/Move.xml", "Move", 0.2);
    const auto copied = writePreset("Src/Copy.xml", "Copy", 0.3);
    const auto stay = writePreset("Src/Stay.xml", "Stay", 0.4);
    const auto single = presets().getChildFile("Src/single.fxb");
    test::writeBytes(single, test::FxFile::fxb(test::FxFile::chunkOf(*test::program("Single"))));
    const auto target = presets().getChildFile("Target");
    target.createDirectory();
    openEditor();
    auto* manager = openManager(kLoadPreset);
    ASSERT_NE(manager, nullptr);
    selectItem("[User]/Src");
    ASSERT_EQ(list().getResults().size(), 4u);
    const auto filesIn = [](const juce::File& folder)
    { return folder.getNumberOfChildFiles(juce::File::findFiles); };

    // Moved: the file goes, its row with it.
    selectRow("Move");
    dragTo(rowCentre("Move"), itemCentre("[User]/Target"));
    ASSERT_TRUE(test::loopUntil([&] { return target.getChildFile("Move.xml").existsAsFile(); }));
    EXPECT_FALSE(moved.exists());
    EXPECT_TRUE(test::loopUntil([&] { return list().getResults().size() == 3u; }));

    // Shift copies: both files, the row stays.
    selectRow("Copy");
    dragTo(rowCentre("Copy"), itemCentre("[User]/Target"), "shift");
    ASSERT_TRUE(test::loopUntil([&] { return target.getChildFile("Copy.xml").existsAsFile(); }));
    EXPECT_TRUE(copied.existsAsFile());
    EXPECT_EQ(list().getResults().size(), 3u);

    // Its own folder, the factory presets and the categories take no drop: nothing moves and
    // nothing is asked.
    for (const juce::String refused : {"[User]/Src", "[Fact]", "[Ctgr]"})
    {
        selectRow("Stay");
        dragTo(rowCentre("Stay"), itemCentre(refused));
        EXPECT_EQ(modal<juce::AlertWindow>(), nullptr) << refused;
        EXPECT_TRUE(stay.existsAsFile()) << refused;
        EXPECT_EQ(list().getResults().size(), 3u) << refused;
        EXPECT_EQ(tree().getSelectedFolderId(), "[User]/Src") << refused;
    }
    EXPECT_EQ(filesIn(target), 2);
    EXPECT_EQ(filesIn(presets().getChildFile("Src")), 3);

    // A single-program FXB is copied as a program document, never moved.
    selectRow("Single");
    dragTo(rowCentre("Single"), itemCentre("[User]/Target"));
    ASSERT_TRUE(test::loopUntil([&] { return target.getChildFile("Single.xml").existsAsFile(); }));
    EXPECT_TRUE(target.getChildFile("Single.xml").loadFileAsString().startsWith("<Program"));
    EXPECT_TRUE(single.existsAsFile());
    EXPECT_EQ(list().getResults().size(), 3u);

    // A factory preset is exported like a bank member: a new file, the factory list unchanged.
    selectItem("[Fact]");
    const auto factory = rowNames();
    ASSERT_FALSE(factory.empty());
    selectRow(factory[0]);
    dragTo(rowCentre(factory[0]), itemCentre("[User]/Target"));
    const auto exported = target.getChildFile(factory[0] + ".xml");
    ASSERT_TRUE(test::loopUntil([&] { return exported.existsAsFile(); }));
    EXPECT_EQ(juce::parseXML(exported)->getStringAttribute("Name"), factory[0]);
    EXPECT_EQ(rowNames(), factory);

    // The target lists what arrived.
    selectItem("[User]/Target");
    auto names = rowNames();
    std::sort(names.begin(), names.end());
    auto expected = std::vector<juce::String>{"Copy", "Move", "Single", factory[0]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    closeWith(manager->getCancelButton());
}

TEST_F(PresetFilesWindow, AssignedMidiProgramsLoadOnProgramChangesAndCancelKeepsTheTable)
{
    const std::vector<std::pair<juce::String, double>> made{
        {"One", 0.2}, {"Two", 0.4}, {"Three", 0.6}, {"Four", 0.8}};
    for (const auto& [name, mix] : made)
        writePreset("Midi/" + name + ".xml", name, mix);
    openEditor();
    auto* manager = openManager(kEditMidiPrograms);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getMode(), PresetManagerMode::editMidiPrograms);
    EXPECT_EQ(manager->getTab(), 1);
    auto* programs = manager->getMidiProgramsList();
    ASSERT_NE(programs, nullptr);
    auto* assign = test::findButton(manager, ">>");
    ASSERT_NE(assign, nullptr);
    const auto programRow = [&](int row)
    { return onScreen(*programs, programs->getRowPosition(row, true).getCentre()); };
    selectItem("[User]/Midi");
    ASSERT_EQ(list().getResults().size(), 4u);

    // ">>" puts the selected preset on the selected program and moves on to the next one.
    click(programRow(0));
    selectRow("One");
    clickOn(*assign);
    EXPECT_EQ(programs->getTable().get(0).name, "One");
    EXPECT_EQ(programs->getSelectedRow(), 1);
    // A double-click on a preset, then Return on the list.
    moveTo(rowCentre("Two"));
    xdo({"click", "--repeat", "2", "--delay", "80", "1"});
    EXPECT_TRUE(test::loopUntil([&] { return programs->getTable().get(1).name == "Two"; }));
    selectRow("Three");
    key("Return");
    EXPECT_TRUE(test::loopUntil([&] { return programs->getTable().get(2).name == "Three"; }));
    // A real drag onto program 6.
    selectRow("Four");
    dragTo(rowCentre("Four"), programRow(5));
    EXPECT_TRUE(test::loopUntil([&] { return programs->getTable().get(5).name == "Four"; }));
    EXPECT_EQ(programs->getDropRow(), -1);
    EXPECT_TRUE(programs->getTable().get(3).id.isEmpty());
    EXPECT_EQ(core->getPresetManagerModel()->getMidiProgramTable().get(0).id, ""); // not yet

    closeWith(manager->getOkButton());
    const auto table = core->getPresetManagerModel()->getMidiProgramTable();
    EXPECT_EQ(table.get(0).id, "[User]/Midi/One.xml");
    EXPECT_EQ(table.get(1).id, "[User]/Midi/Two.xml");
    EXPECT_EQ(table.get(2).id, "[User]/Midi/Three.xml");
    EXPECT_EQ(table.get(5).id, "[User]/Midi/Four.xml");

    // Program changes through the processor load the assigned presets with their values.
    const std::vector<std::pair<int, int>> plays{{5, 3}, {0, 0}, {2, 2}, {1, 1}};
    for (const auto& [program, index] : plays)
    {
        const auto& [name, mix] = made[static_cast<std::size_t>(index)];
        EXPECT_TRUE(playProgramChange(program, name)) << program;
        EXPECT_NEAR(value(kMix), mix, 1e-4) << name;
    }

    // Cancel in MIDI mode leaves the table as it was.
    auto* again = openManager(kEditMidiPrograms);
    ASSERT_NE(again, nullptr);
    selectItem("[User]/Midi");
    click(onScreen(*again->getMidiProgramsList(),
                   again->getMidiProgramsList()->getRowPosition(0, true).getCentre()));
    selectRow("Four");
    auto* assignAgain = test::findButton(again, ">>");
    ASSERT_NE(assignAgain, nullptr);
    clickOn(*assignAgain);
    ASSERT_EQ(again->getMidiProgramsList()->getTable().get(0).name, "Four");
    closeWith(again->getCancelButton());
    EXPECT_EQ(core->getPresetManagerModel()->getMidiProgramTable().get(0).id,
              "[User]/Midi/One.xml");

    // Loading a preset that carries no list keeps the user's table.
    auto* loader = openManager(kLoadPreset);
    ASSERT_NE(loader, nullptr);
    selectItem("[User]/Midi");
    selectRow("Three");
    ASSERT_TRUE(test::loopUntil([&] { return programName() == "Three"; }));
    closeWith(loader->getOkButton());
    const auto kept = core->getPresetManagerModel()->getMidiProgramTable();
    for (int program : {0, 1, 2, 5})
        EXPECT_EQ(kept.get(program).id, table.get(program).id) << program;
    EXPECT_TRUE(playProgramChange(5, "Four"));
    EXPECT_NEAR(value(kMix), 0.8, 1e-4);
}

TEST_F(PresetFilesWindow, AManagerClosedDuringADragOrItsQuestionLeavesTheFilesAlone)
{
    const auto source = writePreset("Src/Move.xml", "Move", 0.2);
    presets().getChildFile("Target").createDirectory();
    openEditor();
    juce::MemoryBlock state;
    core->getStateInformation(state);

    // The host restores a state in the middle of a drag; the drop lands where the tree was.
    ASSERT_NE(openManager(kLoadPreset), nullptr);
    selectItem("[User]/Src");
    const auto from = rowCentre("Move");
    const auto to = itemCentre("[User]/Target");
    click(from);
    pressAt(from);
    for (int i = 1; i <= 6; ++i)
        moveTo(from + (to - from) * i / 12);
    ASSERT_TRUE(manager()->isDragAndDropActive());
    core->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_TRUE(test::loopUntil([&] { return editor->getPresetManager() == nullptr; }));
    for (int i = 7; i <= 12; ++i)
        moveTo(from + (to - from) * i / 12);
    xdo({"mouseup", "1"});
    test::loopFor(200);
    EXPECT_TRUE(source.existsAsFile());
    EXPECT_FALSE(presets().getChildFile("Target/Move.xml").exists());

    // The host restores a state while the manager asks about a deletion: the question stays
    // with the editor, and "Yes" deletes nothing.
    ASSERT_NE(openManager(kLoadPreset), nullptr);
    selectItem("[User]/Src");
    selectRow("Move");
    key("Delete");
    ASSERT_TRUE(test::loopUntil([] { return modal<juce::AlertWindow>() != nullptr; }));
    core->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_TRUE(test::loopUntil([&] { return editor->getPresetManager() == nullptr; }));
    test::loopFor(100);
    ASSERT_NE(modal<juce::AlertWindow>(), nullptr);
    answer("Are you sure you want to remove the selected preset?", "Yes");
    test::loopFor(200);
    EXPECT_TRUE(source.existsAsFile());

    // The editor itself closes while the question shows: the question goes with it.
    ASSERT_NE(openManager(kLoadPreset), nullptr);
    selectItem("[User]/Src");
    selectRow("Move");
    key("Delete");
    ASSERT_TRUE(test::loopUntil([] { return modal<juce::AlertWindow>() != nullptr; }));
    closeEditor();
    test::loopFor(100);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr)
        << "the question outlived its editor";
    test::loopFor(200);
    EXPECT_TRUE(source.existsAsFile());
}

} // namespace
} // namespace velmora
