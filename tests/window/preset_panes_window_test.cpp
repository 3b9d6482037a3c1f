// The preset manager's library tree and result list in a real window, driven by real X input:
// presets dragged from the list onto user folders, and the folder menu with its question.

#include "base/xml/xml_text.h"
#include "core/settings/locked_string_list.h"
#include "editor/presets/found_presets_list.h"
#include "editor/presets/preset_tree_view_item.h"
#include "tests/core/library/library_files.h"
#include "tests/window/editor_window.h"

namespace velmora
{
namespace
{

/// The two panes side by side, in the drag container a preset manager is.
class Panes final : public juce::Component, public juce::DragAndDropContainer
{
public:
    // The tree is given the list by reference, so the list has to be constructed first. The member
    // order below decides that, not the order written here.
    explicit Panes(const PresetBrowserServices& services)
        : list(services, nullptr), tree(services, list, nullptr)
    {
        addAndMakeVisible(tree);
        addAndMakeVisible(list);
        setSize(500, 300);
    }

    void resized() override
    {
        // The tree takes x 0 to 199 and the list starts at 203, which leaves a gap of 3 pixels; at
        // the width of 500 the list is 297 wide.
        tree.setBounds(0, 0, 200, getHeight());
        list.setBounds(203, 0, getWidth() - 203, getHeight());
    }

    // Declared before the tree so that it is built first and destroyed last.
    FoundPresetsList list;
    PresetLibraryTree tree;
};

// Shows the panes without an editor around them, on the fixture's real core and library folder. A
// test writes its files first, then calls showPanes, then selects a folder to fill the list.
class PresetPanesWindow : public test::EditorWindow
{
protected:
    void TearDown() override
    {
        // Menus and alerts can be stacked, so they are dismissed one at a time, with the message
        // loop run in between to let each one finish closing.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            modal->exitModalState(0);
            test::loopFor(20);
        }
        // The panes were given pointers into the core, so they go before the base class takes its
        // own parts down.
        panes.reset();
        test::loopFor(20);
        EditorWindow::TearDown();
    }

    void showPanes()
    {
        PresetBrowserServices services;
        services.settings = core->getSettings();
        services.fileSystem = core->getFileSystem();
        services.reader = core->getPresetFileWriter();
        services.factoryBank = core->getFactoryBank();
        services.presetLoader = core.get();
        services.favourites = &favourites;
        panes = std::make_unique<Panes>(services);
        panes->setTopLeftPosition(40, 40);
        panes->addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        panes->setVisible(true);
        panes->toFront(true);
        test::loopUntil([this] { return panes->isShowing() && panes->getPeer() != nullptr; });
        test::loopFor(300);
    }

    // The path is relative to the user preset folder and names the file, while `name` goes into
    // the document. The two are independent, so a test can tell by the content which file it is
    // looking at.
    juce::File writeProgram(const juce::String& path, const juce::String& name) const
    {
        auto file = presets().getChildFile(path);
        test::writeText(file, toDocumentText(*test::program(name)));
        return file;
    }

    // The folder behind the id "[User]": "[User]/Src" in the tree is "Src" in here.
    juce::File presets() const
    {
        return juce::File(core->getFileSystem()->getLibraryFolder("Presets"));
    }

    /// The middle of a tree item, on screen.
    juce::Point<int> itemCentre(const juce::String& id)
    {
        test::loopFor(50); // the tree places its rows after they change
        auto* item = panes->tree.findItem(id);
        EXPECT_NE(item, nullptr) << id;
        // JUCE reports an item's height including its open children. An open folder with two rows
        // below it would be three rows tall and its centre would fall on the first child, so the
        // height is cut to the item's own row.
        const auto area = item->getItemPosition(true).withHeight(item->getItemHeight());
        return onScreen(panes->tree, area.getCentre().withX(area.getX() + 40));
    }

    /// The middle of a result row's text, on screen.
    juce::Point<int> rowCentre(int row)
    {
        auto& box = panes->list.getListBox();
        return onScreen(box, box.getRowPosition(row, true).getCentre().withX(60));
    }

    void dragRowTo(int row, juce::Point<int> to, const juce::String& withKey = {})
    {
        dragAndDrop(*panes, rowCentre(row), to, withKey);
    }

    // Declared before the panes, which keep using it through the pointer in their services, so
    // that it outlives them.
    LockedStringList favourites;
    std::unique_ptr<Panes> panes;
};

TEST_F(PresetPanesWindow, DraggedRowsMoveIntoAFolderAndShiftCopiesThem)
{
    writeProgram("Src/a.xml", "A");
    writeProgram("Src/b.xml", "B");
    presets().getChildFile("Target").createDirectory();
    showPanes();
    panes->tree.selectId("[User]/Src");
    // Read without waiting: selecting a folder is expected to have filled the list by the time
    // selectId returns.
    ASSERT_EQ(panes->list.getResults().size(), 2u);

    // Onto the folder it came from: refused, nothing moves.
    const auto first = panes->list.getResults()[0].id.fromLastOccurrenceOf("/", false, false);
    click(rowCentre(0));
    dragRowTo(0, itemCentre("[User]/Src"));
    EXPECT_TRUE(presets().getChildFile("Src/" + first).existsAsFile());

    // With Shift: copied, the row stays.
    dragRowTo(0, itemCentre("[User]/Target"), "shift");
    EXPECT_TRUE(
        test::loopUntil([&] { return presets().getChildFile("Target/" + first).existsAsFile(); }));
    // Together with the unchanged row count this tells a copy from a move.
    EXPECT_TRUE(presets().getChildFile("Src/" + first).existsAsFile());
    EXPECT_EQ(panes->list.getResults().size(), 2u);

    // Both rows, moved: the one already there is asked about, "Yes" replaces it.
    click(rowCentre(0));
    click(rowCentre(1), "shift");
    ASSERT_EQ(panes->list.getSelectedPresets().size(), 2u);
    // The drag starts on one row but carries both selected ones. Target already holds the file
    // copied above, so exactly one of the two collides and one question is expected.
    dragRowTo(0, itemCentre("[User]/Target"));
    EXPECT_TRUE(answerAlert("Yes").isNotEmpty());
    EXPECT_TRUE(test::loopUntil([&] { return panes->list.getResults().empty(); }));
    EXPECT_TRUE(presets().getChildFile("Target/a.xml").existsAsFile());
    EXPECT_TRUE(presets().getChildFile("Target/b.xml").existsAsFile());
    EXPECT_EQ(presets().getChildFile("Src").getNumberOfChildFiles(juce::File::findFiles), 0);
}

TEST_F(PresetPanesWindow, TheFolderMenuDeletesAFolderAfterItsQuestion)
{
    writeProgram("Old/a.xml", "A");
    showPanes();
    panes->tree.selectId("[User]/Old");
    const auto at = itemCentre("[User]/Old");
    // The click command carries no position, so the pointer has to be on the item first.
    moveTo(at);
    xdo({"click", "3"});
    ASSERT_TRUE(
        test::loopUntil([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }));
    // New Folder, Rename Folder, Delete Folder.
    const auto items = test::menuEntries(*juce::Component::getCurrentlyModalComponent());
    ASSERT_GE(items.size(), 3u);
    click(onScreen(*items[2], items[2]->getLocalBounds().getCentre()));
    EXPECT_TRUE(answerAlert("Yes").isNotEmpty());
    EXPECT_TRUE(test::loopUntil([this] { return !presets().getChildFile("Old").exists(); }));
    // The deleted folder was the selected one, so the selection has to fall back to its parent.
    EXPECT_EQ(panes->tree.findItem("[User]/Old"), nullptr);
    EXPECT_EQ(panes->tree.getSelectedFolderId(), "[User]");
}

TEST_F(PresetPanesWindow, AQuestionLeftOpenWhenThePanesCloseDoesNothing)
{
    writeProgram("Src/a.xml", "A");
    // The same file name as in Src forces the question, and the program name "Old" marks the
    // content that must survive.
    writeProgram("Target/a.xml", "Old");
    showPanes();
    panes->tree.selectId("[User]/Src");
    click(rowCentre(0));
    dragRowTo(0, itemCentre("[User]/Target"));
    ASSERT_NE(waitForAlert(), nullptr);
    // The alert is still open here, so its answer arrives when the list and tree that asked no
    // longer exist. It must neither reach them nor carry out the move.
    panes.reset();
    answerAlert("Yes");
    EXPECT_TRUE(presets().getChildFile("Src/a.xml").existsAsFile());
    EXPECT_TRUE(presets().getChildFile("Target/a.xml").loadFileAsString().contains("Old"));
}

} // namespace
} // namespace velmora
