// Auditioning in the preset manager, by hand: each clicked preset is heard at once; Cancel or
// Escape bring back the program as it was (values, name, modified mark, A/B and undo), in the
// modeless manager and in the modal one; OK keeps the last auditioned preset.

#include "core/settings/settings.h"
#include "tests/window/preset_manager_window.h"

namespace velmora
{
namespace
{

class PresetAudition : public test::PresetManagerWindow
{
protected:
    /// An edited factory preset: two knobs moved by hand, so that A/B and undo hold something.
    void editAPreset()
    {
        ASSERT_TRUE(core->loadPreset("[Fact]/3", false));
        ASSERT_TRUE(test::loopUntil(
            [&] { return model().getPresetAttributes().getPresetId() == "[Fact]/3"; }));
        loaded = programState();
        drag(knobCentre(0), {0, -40});
        drag(knobCentre(5), {0, 30});
        ASSERT_TRUE(test::loopUntil([&] { return undoSteps() == 2; }));
        ASSERT_TRUE(core->getModifiedFlag()->isSet());
        ASSERT_NE(programState().values, loaded.values);
    }

    /// Learns what one Ctrl+Z does here, then takes it back with Ctrl+Y.
    test::ProgramState learnOneUndo()
    {
        const auto before = programState();
        key("ctrl+z");
        EXPECT_TRUE(test::loopUntil([&] { return undoSteps() + 1 == before.undoCursor; }));
        auto undone = programState();
        key("ctrl+y");
        EXPECT_TRUE(test::loopUntil([&] { return programState() == before; }));
        return undone;
    }

    /// Shows the factory presets and clicks `count` rows one after the other: each is heard.
    void auditionFactoryPresets(PresetManagerComponent& m, int count)
    {
        ASSERT_TRUE(clickTreeItem(m, "[Fact]"));
        ASSERT_TRUE(
            test::loopUntil([&] { return m.getFoundPresetsList().getResults().size() >= 8; }));
        auto heard = programState().values;
        for (int i = 0; i < count; ++i)
        {
            const auto preset =
                m.getFoundPresetsList().getResults()[2 * static_cast<std::size_t>(i) + 5];
            ASSERT_TRUE(clickRow(m, preset.name)) << preset.name;
            ASSERT_TRUE(test::loopUntil(
                [&] { return model().getPresetAttributes().getPresetId() == preset.id; }))
                << preset.id;
            EXPECT_EQ(model().getPresetAttributes().getName(), preset.name);
            EXPECT_TRUE(test::loopUntil([&] { return programState().values != heard; }))
                << preset.name << " sounds like the preset before it";
            heard = programState().values;
        }
        lastAuditioned = programState();
    }

    /// After a cancel: the program is exactly as before opening, one undo does what it did,
    /// and A/B still compares the edited program with the loaded preset.
    void expectProgramAsBefore(const test::ProgramState& before, const test::ProgramState& undone)
    {
        EXPECT_TRUE(test::loopUntil([&] { return programState() == before; }))
            << "now " << programState() << "\nwas " << before;
        key("ctrl+z");
        EXPECT_TRUE(test::loopUntil([&] { return programState() == undone; }))
            << "now " << programState() << "\nexpected " << undone;
        key("ctrl+y");
        EXPECT_TRUE(test::loopUntil([&] { return programState() == before; }));

        auto& ab = *editor->getHeader().abButton;
        clickOn(ab);
        EXPECT_TRUE(test::loopUntil([&] { return programState().values == loaded.values; }));
        EXPECT_FALSE(core->getModifiedFlag()->isSet());
        clickOn(ab);
        EXPECT_TRUE(test::loopUntil([&] { return programState().values == before.values; }));
        EXPECT_TRUE(core->getModifiedFlag()->isSet());
    }

    test::ProgramState loaded, lastAuditioned;
};

TEST_F(PresetAudition, CancelInTheModelessManagerBringsTheEditedProgramBack)
{
    openEditor();
    editAPreset();
    const auto undone = learnOneUndo();
    const auto before = programState();

    key("ctrl+o");
    auto* m = waitForManager();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->isCurrentlyModal());
    EXPECT_FALSE(editor->getHeader().panel->isVisible());
    auditionFactoryPresets(*m, 3);
    screenshot("manager-modeless-load");
    clickOn(m->getCancelButton());
    ASSERT_TRUE(waitForManagerClosed());
    EXPECT_TRUE(editor->getHeader().panel->isVisible());
    expectProgramAsBefore(before, undone);
}

TEST_F(PresetAudition, EscapeInTheModalManagerBringsTheEditedProgramBack)
{
    core->getSettings()->setValue(settings::keys::modalPresetBrowser, true);
    openEditor();
    editAPreset();
    const auto undone = learnOneUndo();
    const auto before = programState();

    // The program's name in the header opens the manager to load.
    clickOn(*editor->getHeader().programName);
    auto* m = waitForManager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getMode(), PresetManagerMode::load);
    auto* window = m->findParentComponentOfClass<juce::DialogWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "Load Preset (" + before.name + ")");
    auditionFactoryPresets(*m, 2);
    screenshot("manager-modal-load");
    ASSERT_TRUE(bringToFront(*window)); // the key goes to the active window
    key("Escape");
    ASSERT_TRUE(waitForManagerClosed());
    expectProgramAsBefore(before, undone);
}

TEST_F(PresetAudition, OkOrReturnKeepsTheLastAuditionedPreset)
{
    openEditor();
    editAPreset();
    for (const bool returnKey : {false, true})
    {
        clickOn(*editor->getHeader().programName);
        auto* m = waitForManager();
        ASSERT_NE(m, nullptr);
        auditionFactoryPresets(*m, 2);
        const auto kept = m->getSelectedPresetId();
        if (returnKey)
            key("Return"); // in the result list, which has the keyboard since the click
        else
            clickOn(m->getOkButton());
        ASSERT_TRUE(waitForManagerClosed()) << returnKey;

        const auto now = programState();
        EXPECT_EQ(now.presetId, kept) << returnKey;
        EXPECT_EQ(now.values, lastAuditioned.values) << returnKey;
        EXPECT_EQ(now.name, lastAuditioned.name) << returnKey;
        EXPECT_FALSE(now.modified) << returnKey;
        EXPECT_TRUE(now.compareSnapshot.isEmpty()) << returnKey;
    }
}

} // namespace
} // namespace velmora
