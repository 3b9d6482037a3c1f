// The preset manager in a real window, driven by real X input: the header's "Save" opens it,
// a typed name is saved as a user preset, and a search in the manager finds and loads it.

#include "core/library/file_system.h"
#include "core/presets/preset_manager_model.h"
#include "editor/presets/found_presets_list.h"
#include "editor/presets/preset_manager_component.h"
#include "tests/window/editor_window.h"

namespace velmora
{
namespace
{

using PresetManagerWindow = test::EditorWindow;

// Saving and loading meet the manager in two places: the save half finds it inside the current
// modal component, the load half reads it from the editor's getPresetManager(). Each half
// therefore waits for closing in its own way.
TEST_F(PresetManagerWindow, SaveStoresTheTypedNameAndASearchLoadsItAgain)
{
    auto& ui = openEditor();
    auto* save = ui.getHeader().saveButton.get();
    ASSERT_NE(save, nullptr);
    click(onScreen(*save, save->getLocalBounds().getCentre()));
    PresetManagerComponent* manager = nullptr;
    ASSERT_TRUE(test::loopUntil(
        [&]
        {
            // The captured pointer is set on each pass, so once the wait succeeds it is non-null
            // and showing for the checks below.
            manager =
                test::findIn<PresetManagerComponent>(juce::Component::getCurrentlyModalComponent());
            return manager != nullptr && manager->isShowing();
        }));
    EXPECT_EQ(manager->getMode(), PresetManagerMode::save);
    EXPECT_EQ(manager->getSelectedFolderId(), "[User]");

    auto& name = manager->getPropertyEntry(0);
    click(onScreen(name, name.getLocalBounds().getCentre()));
    type("Window Made");
    key("Return");
    ASSERT_TRUE(test::loopUntil([&] { return manager->getNameText() == "Window Made"; }));
    auto& ok = manager->getOkButton();
    click(onScreen(ok, ok.getLocalBounds().getCentre()));
    ASSERT_TRUE(
        test::loopUntil([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));

    auto& model = *core->getPresetManagerModel();
    // The id passed here has no extension, so ".xml" is appended by hand; the preset id checked
    // below carries it.
    const juce::File file(core->getFileSystem()->getFolderForId("[User]/Window Made") + ".xml");
    EXPECT_TRUE(file.existsAsFile());
    EXPECT_EQ(model.getPresetAttributes().getName(), "Window Made");
    EXPECT_EQ(model.getPresetAttributes().getPresetId(), "[User]/Window Made.xml");

    // Back to the factory program, then find the saved one in the manager and load it.
    ASSERT_TRUE(core->loadPreset("[Fact]/1", false));
    // Loading the factory program first matters: the model would otherwise still hold the saved id
    // and the last two checks would prove nothing.
    ASSERT_TRUE(ui.handleCommand(1021, 0));
    auto* loader = ui.getPresetManager();
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(loader->getSearch(), nullptr);
    auto& search = *loader->getSearch();
    click(onScreen(search, search.getLocalBounds().getCentre()));
    type("Made");
    key("Return");
    auto& list = loader->getFoundPresetsList();
    // Row 0 is clicked next without looking at its name, which is only right once the search has
    // narrowed the list to one result.
    ASSERT_TRUE(test::loopUntil([&] { return list.getResults().size() == 1; }));
    auto& rows = list.getListBox();
    click(onScreen(rows, rows.getRowPosition(0, true).getCentre()));
    ASSERT_TRUE(
        test::loopUntil([&] { return loader->getSelectedPresetId() == "[User]/Window Made.xml"; }));
    auto& loadOk = loader->getOkButton();
    click(onScreen(loadOk, loadOk.getLocalBounds().getCentre()));
    // Past this point the manager is gone, so loader and the references taken from it must not be
    // used.
    ASSERT_TRUE(test::loopUntil([&] { return ui.getPresetManager() == nullptr; }));
    EXPECT_EQ(model.getPresetAttributes().getPresetId(), "[User]/Window Made.xml");
    EXPECT_EQ(model.getPresetAttributes().getName(), "Window Made");
}

} // namespace
} // namespace velmora
