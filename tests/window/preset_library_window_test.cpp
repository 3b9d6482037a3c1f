// The library by hand: a folder made and renamed through the tree's menu, a preset saved into
// it, a category that lists it by its tags, a favourite, and the default preset that a new
// instance starts with; a second instance's favourites survive the first one's manager.

#include "core/library/file_system.h"
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "tests/window/preset_manager_window.h"

namespace velmora
{
namespace
{

constexpr const char* kInvalidLetters =
    "This name cannot be used because it contains invalid letters.";
constexpr const char* kSavedId = "[User]/Warm Pads/Soft Bed.xml";

class PresetLibrary : public test::PresetManagerWindow
{
protected:
    juce::File userFolder() { return juce::File(core->getFileSystem()->getFolderForId("[User]")); }

    /// The settings as the file on disk holds them now.
    LockedStringList favouritesOnDisk()
    {
        auto* file = dynamic_cast<SettingsFile*>(core->getSettings());
        if (file == nullptr)
            return {};
        SettingsFile fresh(file->getFile(), -1);
        return settings::getFavourites(&fresh);
    }

    /// Waits, through the settings' own save timer, until the file holds `id` as a favourite.
    bool waitForFavouriteOnDisk(const juce::String& id)
    {
        for (int i = 0; i < 3; ++i)
            if (test::loopUntil([&] { return favouritesOnDisk().contains(id); }))
                return true;
        return false;
    }

    /// A dialog answered with a name that it refuses: the alert, then the dialog still open.
    void expectRefused(const juce::String& name, const juce::String& message)
    {
        ASSERT_TRUE(answerNameDialog(name));
        EXPECT_EQ(answerAlert("OK"), message) << name;
        EXPECT_NE(test::findIn<GenericNameDialog>(juce::Component::getCurrentlyModalComponent()),
                  nullptr)
            << name << ": the dialog stays";
    }

    /// Makes "Warm Pads" below "User" through the tree's menu, by way of refused names and a
    /// rename, in the Load manager `m`.
    void makeAndRenameAFolder(PresetManagerComponent& m)
    {
        ASSERT_TRUE(treeMenu(m, "[User]", "New Folder"));
        expectRefused("x/y", kInvalidLetters);
        expectRefused(".pads", kInvalidLetters);
        ASSERT_TRUE(answerNameDialog("Pads"));
        ASSERT_TRUE(
            test::loopUntil([&] { return m.getTree().findItem("[User]/Pads") != nullptr; }));
        EXPECT_TRUE(userFolder().getChildFile("Pads").isDirectory());

        rightClick(treeItemPoint(m, "[User]/Pads"));
        ASSERT_TRUE(test::loopUntil([] { return popupMenu() != nullptr; }));
        screenshot("tree-menu");
        ASSERT_TRUE(chooseMenuItem("Rename Folder"));
        ASSERT_TRUE(test::loopUntil(
            []
            {
                return test::findIn<GenericNameDialog>(
                           juce::Component::getCurrentlyModalComponent()) != nullptr;
            }));
        screenshot("rename-folder");
        expectRefused(".warm", kInvalidLetters);
        ASSERT_TRUE(answerNameDialog("Warm Pads"));
        ASSERT_TRUE(test::loopUntil([&] { return m.getSelectedFolderId() == "[User]/Warm Pads"; }));
        EXPECT_TRUE(userFolder().getChildFile("Warm Pads").isDirectory());
        EXPECT_FALSE(userFolder().getChildFile("Pads").exists());
        EXPECT_EQ(m.getTree().findItem("[User]/Pads"), nullptr);
    }

    /// Another instance of the plug-in with its editor on screen beside this one's.
    struct Instance
    {
        std::unique_ptr<PluginCore> core;
        std::unique_ptr<UIEditor> editor;
    };

    static Instance openInstance(juce::Point<int> at)
    {
        Instance other;
        other.core = std::make_unique<PluginCore>(
            nullptr, [](PluginCore& c) -> juce::AudioProcessorEditor* { return new UIEditor(&c); });
        other.core->setPlayConfigDetails(2, 2, 48000.0, 512);
        other.core->prepareToPlay(48000.0, 512);
        other.editor.reset(dynamic_cast<UIEditor*>(other.core->createEditorIfNeeded()));
        other.editor->setTopLeftPosition(at.x, at.y);
        other.editor->addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        other.editor->setVisible(true);
        other.editor->toFront(true);
        test::loopUntil([&] { return other.editor->isShowing(); });
        test::loopFor(300);
        return other;
    }
};

TEST_F(PresetLibrary, FolderCategoryFavouriteAndDefaultMadeByHand)
{
    openEditor();
    key("ctrl+o");
    auto* m = waitForManager();
    ASSERT_NE(m, nullptr);
    makeAndRenameAFolder(*m);
    clickOn(m->getCancelButton());
    ASSERT_TRUE(waitForManagerClosed());

    // Saved into the new folder, chosen in the Save manager's tree.
    key("ctrl+s");
    m = waitForManager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(clickTreeItem(*m, "[User]/Warm Pads"));
    EXPECT_TRUE(m->getOkButton().isEnabled());
    ASSERT_TRUE(typeIntoRow(*m, 0, "Soft Bed"));
    ASSERT_TRUE(typeIntoRow(*m, 3, "lush"));
    clickOn(m->getOkButton());
    ASSERT_TRUE(waitForManagerClosed());
    EXPECT_TRUE(userFolder().getChildFile("Warm Pads/Soft Bed.xml").existsAsFile());
    EXPECT_EQ(programState().presetId, kSavedId);

    // A category named by the tag lists it.
    clickOn(*editor->getHeader().programName);
    m = waitForManager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(treeMenu(*m, "[Ctgr]", "New Category"));
    ASSERT_TRUE(answerNameDialog("lush"));
    ASSERT_TRUE(test::loopUntil([&] { return m->getTree().findItem("[Ctgr]/lush") != nullptr; }));
    EXPECT_EQ(settings::getPresetCategories(core->getSettings()), juce::StringArray{"lush"});
    ASSERT_TRUE(clickTreeItem(*m, "[Ctgr]/lush"));
    ASSERT_TRUE(test::loopUntil(
        [&] { return !m->getFoundPresetsList().isSearching() && rowOf(*m, "Soft Bed") >= 0; }));

    // A favourite from the row's menu, listed under "Favourites"; and the default preset.
    rightClick(rowPoint(*m, "Soft Bed"));
    ASSERT_TRUE(test::loopUntil([] { return popupMenu() != nullptr; }));
    screenshot("row-menu");
    ASSERT_TRUE(chooseMenuItem("Add to Favourites"));
    EXPECT_TRUE(m->getFavourites().contains(kSavedId));
    ASSERT_TRUE(rowMenu(*m, "Soft Bed", "Set as Default"));
    EXPECT_EQ(settings::getDefaultPreset(core->getSettings()), kSavedId);
    ASSERT_TRUE(clickTreeItem(*m, "[Fvrt]"));
    ASSERT_TRUE(waitForRows(*m, 1));
    EXPECT_EQ(m->getFoundPresetsList().getResults()[0].id, kSavedId);
    screenshot("favourites");
    clickOn(m->getOkButton());
    ASSERT_TRUE(waitForManagerClosed());
    ASSERT_TRUE(waitForFavouriteOnDisk(kSavedId));

    // A new instance starts with the default; the favourite it adds by hand is kept when this
    // instance's manager opens and closes again.
    auto other = openInstance({660, 400});
    EXPECT_EQ(other.core->getPresetManagerModel()->getPresetAttributes().getPresetId(), kSavedId);
    EXPECT_EQ(other.core->getPresetManagerModel()->getPresetAttributes().getName(), "Soft Bed");
    ASSERT_TRUE(bringToFront(*other.editor));
    clickOn(*other.editor->getHeader().programName);
    auto* otherManager = other.editor->getPresetManager();
    ASSERT_TRUE(test::loopUntil(
        [&] { return (otherManager = other.editor->getPresetManager()) != nullptr; }));
    ASSERT_TRUE(clickTreeItem(*otherManager, "[Fact]"));
    ASSERT_TRUE(
        test::loopUntil([&] { return !otherManager->getFoundPresetsList().getResults().empty(); }));
    const auto factory = otherManager->getFoundPresetsList().getResults()[1];
    ASSERT_TRUE(rowMenu(*otherManager, factory.name, "Add to Favourites"));
    clickOn(otherManager->getCancelButton());
    ASSERT_TRUE(test::loopUntil([&] { return other.editor->getPresetManager() == nullptr; }));
    ASSERT_TRUE(waitForFavouriteOnDisk(factory.id));

    // The two editors may overlap: this one comes to the front for its clicks.
    ASSERT_TRUE(bringToFront(*editor));
    clickOn(*editor->getHeader().programName);
    m = waitForManager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(clickTreeItem(*m, "[Fvrt]"));
    ASSERT_TRUE(waitForRows(*m, 2)) << "the other instance's favourite is listed";
    clickOn(m->getCancelButton());
    ASSERT_TRUE(waitForManagerClosed());
    // This instance's next save keeps both.
    auto* file = dynamic_cast<SettingsFile*>(core->getSettings());
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->save());
    EXPECT_TRUE(favouritesOnDisk().contains(factory.id));
    EXPECT_TRUE(favouritesOnDisk().contains(kSavedId));

    other.editor.reset();
    test::loopFor(20);
}

} // namespace
} // namespace velmora
