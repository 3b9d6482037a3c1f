// The preset manager acts on what the user chose and on nothing else, by real X input: deleting
// selected rows auditions and selects no other preset; in Save mode a clicked row lends only
// its name, and Return and a double click follow OK; OK with nothing chosen keeps an edited
// program; and the manager's questions and name dialogs go with the editor.

#include "base/xml/xml_text.h"
#include "core/interfaces/alert_sink.h"
#include "core/library/file_system.h"
#include "tests/core/library/library_files.h"
#include "tests/window/preset_manager_window.h"

#include <mutex>

namespace velmora
{
namespace
{

constexpr int kHighpass = 0;
constexpr int kMix = 5;

/// The warnings the processor shows the user, kept for the test. Any thread.
class Warnings
{
public:
    class Sink final : public AlertSink
    {
    public:
        explicit Sink(std::shared_ptr<Warnings> warnings) : warnings_(std::move(warnings)) {}
        void showWarning(const juce::String& message) override
        {
            const std::lock_guard lock(warnings_->lock_);
            warnings_->shown_.add(message);
        }

    private:
        std::shared_ptr<Warnings> warnings_;
    };

    juce::StringArray shown() const
    {
        const std::lock_guard lock(lock_);
        return shown_;
    }

private:
    mutable std::mutex lock_;
    juce::StringArray shown_;
};

class PresetChoices : public test::PresetManagerWindow
{
protected:
    void SetUp() override
    {
        PresetManagerWindow::SetUp();
        if (core == nullptr)
            return;
        // A processor whose warnings reach the test, as they would reach the user.
        core = std::make_unique<PluginCore>(std::make_unique<Warnings::Sink>(warnings),
                                            [](PluginCore& c) -> juce::AudioProcessorEditor*
                                            { return new UIEditor(&c); });
        core->setPlayConfigDetails(2, 2, 48000.0, 512);
        core->prepareToPlay(48000.0, 512);
    }

    juce::File presets() const
    {
        return juce::File(core->getFileSystem()->getLibraryFolder("Presets"));
    }

    juce::File writePreset(const juce::String& path, std::unique_ptr<juce::XmlElement> document,
                           double mix = 0.5) const
    {
        document->getChildByName("Parameters")->setAttribute("Mix", mix);
        auto file = presets().getChildFile(path);
        test::writeText(file, toDocumentText(*document));
        return file;
    }

    juce::String programName() { return model().getPresetAttributes().getName(); }

    static std::vector<juce::String> selectedNames(PresetManagerComponent& m)
    {
        std::vector<juce::String> names;
        for (const auto& [name, id] : m.getFoundPresetsList().getSelectedPresets())
            names.push_back(name);
        return names;
    }

    static juce::String nameOfRow(PresetManagerComponent& m, int row)
    {
        return m.getFoundPresetsList().getResults()[static_cast<std::size_t>(row)].name;
    }

    /// A click on the row `name`, and a wait until the properties show its name.
    static void clickRowNamed(PresetManagerComponent& m, const juce::String& name)
    {
        click(rowPoint(m, name));
        EXPECT_TRUE(test::loopUntil([&] { return m.getNameText() == name; })) << name;
    }

    /// No alert came up: one would be on top by now, as every alert opens while the click or
    /// key that caused it is handled.
    static bool noAlert()
    {
        test::loopFor(300);
        return modal<juce::AlertWindow>() == nullptr;
    }

    std::shared_ptr<Warnings> warnings = std::make_shared<Warnings>();
};

TEST_F(PresetChoices, DeletingSelectedRowsAuditionsAndSelectsNoPresetNobodyChose)
{
    for (const char* name : {"One", "Two", "Three", "Four", "Five"})
        writePreset(juce::String("Five/") + name + ".xml", test::program(name));
    // A search lists the factory's matches, then the host's bank, then the user's presets.
    model().setHostBankText(toDocumentText(*test::bank({"Seasick Bank A", "Seasick Bank B"})));
    openEditor();
    key("ctrl+o");
    auto* m = waitForManager();
    ASSERT_NE(m, nullptr);

    // Two rows, a click and a shift-click on the row below: the second is heard last.
    m->getTree().findItem("[User]")->setOpen(true);
    ASSERT_TRUE(clickTreeItem(*m, "[User]/Five"));
    ASSERT_TRUE(waitForRows(*m, 5));
    const auto upper = nameOfRow(*m, 2);
    const auto lower = nameOfRow(*m, 3);
    ASSERT_TRUE(clickRow(*m, upper));
    click(rowPoint(*m, lower), "shift");
    ASSERT_TRUE(test::loopUntil([&] { return programName() == lower; }));
    ASSERT_EQ(selectedNames(*m).size(), 2u);
    key("Delete");
    EXPECT_EQ(answerAlert("Yes"), "Are you sure you want to remove the selected presets?");
    EXPECT_FALSE(presets().getChildFile("Five/" + lower + ".xml").exists());
    EXPECT_FALSE(presets().getChildFile("Five/" + upper + ".xml").exists());
    EXPECT_TRUE(noAlert());
    EXPECT_TRUE(warnings->shown().isEmpty()) << warnings->shown().joinIntoString("\n");
    EXPECT_TRUE(selectedNames(*m).empty());
    EXPECT_EQ(m->getFoundPresetsList().getResults().size(), 3u);
    EXPECT_EQ(programName(), lower) << "nothing is heard after the deletion";

    // The factory's "Seasick" and the first bank member: the member stays (a bank's programs
    // go only with their bank), and stays the only row selected, not its neighbour below.
    clickOn(*m->getSearch());
    type("seasick");
    key("Return");
    ASSERT_TRUE(waitForRows(*m, 3));
    ASSERT_EQ(nameOfRow(*m, 0), "Seasick");
    ASSERT_EQ(nameOfRow(*m, 1), "Seasick Bank A");
    ASSERT_TRUE(clickRow(*m, "Seasick"));
    click(rowPoint(*m, "Seasick Bank A"), "shift");
    ASSERT_TRUE(test::loopUntil([&] { return programName() == "Seasick Bank A"; }));
    key("Delete");
    EXPECT_EQ(answerAlert("Yes"), "Are you sure you want to remove the selected presets?");
    ASSERT_TRUE(test::loopUntil([&] { return m->getFoundPresetsList().getResults().size() == 2; }));
    EXPECT_EQ(nameOfRow(*m, 0), "Seasick Bank A");
    EXPECT_EQ(selectedNames(*m), std::vector<juce::String>{"Seasick Bank A"});
    EXPECT_TRUE(noAlert());
    EXPECT_TRUE(warnings->shown().isEmpty()) << warnings->shown().joinIntoString("\n");
    EXPECT_EQ(programName(), "Seasick Bank A");
    // The next Delete asks about that one row alone.
    click(rowPoint(*m, "Seasick Bank A"));
    key("Delete");
    EXPECT_EQ(answerAlert("No"), "Are you sure you want to remove the selected preset?");
    EXPECT_EQ(selectedNames(*m), std::vector<juce::String>{"Seasick Bank A"});
}

TEST_F(PresetChoices, SaveModeTakesOnlyTheClickedNameAndReturnAndDoubleClickFollowOk)
{
    const auto older =
        writePreset("Older.xml", test::program("Older", "old tags", "Someone Else", "old notes"));
    model().setHostBankText(toDocumentText(*test::bank({"Bank One", "Bank Two"})));
    openEditor();
    key("ctrl+s");
    auto* m = waitForManager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->getMode(), PresetManagerMode::save);
    ASSERT_EQ(m->getSelectedFolderId(), "[User]");
    ASSERT_TRUE(waitForRows(*m, 1));
    ASSERT_TRUE(typeIntoRow(*m, 1, "Tess"));
    ASSERT_TRUE(typeIntoRow(*m, 2, "my notes"));
    ASSERT_TRUE(typeIntoRow(*m, 3, "mine"));

    // A click names the new preset after the row; the author, notes and tags stay as typed.
    clickRowNamed(*m, "Older");
    EXPECT_EQ(m->getAuthorText(), "Tess");
    EXPECT_EQ(m->getNotesText(), "my notes");
    EXPECT_EQ(m->getTagsText(), "mine");

    // On "Bank" nothing can be saved: OK is disabled, and Return and a double click do nothing.
    ASSERT_TRUE(clickTreeItem(*m, "[BkCk]"));
    ASSERT_TRUE(waitForRows(*m, 2));
    EXPECT_FALSE(m->getOkButton().isEnabled());
    clickRowNamed(*m, "Bank One");
    key("Return");
    EXPECT_TRUE(noAlert());
    EXPECT_EQ(manager(), m);
    doubleClick(rowPoint(*m, "Bank Two"));
    EXPECT_TRUE(noAlert());
    EXPECT_EQ(manager(), m);
    EXPECT_FALSE(presets().getChildFile("Bank One.xml").exists());
    EXPECT_FALSE(presets().getChildFile("Bank Two.xml").exists());

    // Back on "User", a double click saves over the row's preset as OK would: after the
    // question, with the typed author, notes and tags.
    ASSERT_TRUE(clickTreeItem(*m, "[User]"));
    ASSERT_TRUE(waitForRows(*m, 1));
    EXPECT_TRUE(m->getOkButton().isEnabled());
    doubleClick(rowPoint(*m, "Older"));
    EXPECT_EQ(answerAlert("Yes"), "The specified file already exists. Do you want to replace it?");
    ASSERT_TRUE(waitForManagerClosed());
    const auto written = juce::parseXML(older.loadFileAsString());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->getStringAttribute("Name"), "Older");
    EXPECT_EQ(written->getStringAttribute("Author"), "Tess");
    EXPECT_EQ(written->getStringAttribute("Notes"), "my notes");
    EXPECT_EQ(written->getStringAttribute("Tags"), "mine");
    EXPECT_EQ(model().getPresetAttributes().getPresetId(), "[User]/Older.xml");

    // Loading, "Bank" left selected is selected again; saving opens on "User" all the same.
    key("ctrl+o");
    m = waitForManager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(clickTreeItem(*m, "[BkCk]"));
    clickOn(m->getOkButton());
    ASSERT_TRUE(waitForManagerClosed());
    key("ctrl+o");
    m = waitForManager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getSelectedFolderId(), "[BkCk]");
    clickOn(m->getCancelButton());
    ASSERT_TRUE(waitForManagerClosed());
    key("ctrl+s");
    m = waitForManager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getSelectedFolderId(), "[User]");
    clickOn(m->getCancelButton());
    ASSERT_TRUE(waitForManagerClosed());
}

TEST_F(PresetChoices, OkWithNothingChosenKeepsTheEditedProgram)
{
    openEditor();
    const auto loaded = programState();
    wheel(knobCentre(kHighpass), 3);
    ASSERT_TRUE(test::loopUntil([&] { return value(kHighpass) != loaded.values[kHighpass]; }));
    ASSERT_TRUE(core->getModifiedFlag()->isSet());
    const auto edited = programState();

    key("ctrl+o");
    auto* m = waitForManager();
    ASSERT_NE(m, nullptr);
    // The list opens on the current preset, which no click chose.
    ASSERT_TRUE(test::loopUntil([&] { return m->getSelectedPresetId() == loaded.presetId; }));
    clickOn(m->getOkButton());
    ASSERT_TRUE(waitForManagerClosed());
    test::loopFor(200);
    EXPECT_EQ(programState().values, edited.values) << "the edit is kept";
    EXPECT_TRUE(core->getModifiedFlag()->isSet());
    EXPECT_EQ(programState().presetId, loaded.presetId);
    EXPECT_FLOAT_EQ(value(kMix), edited.values[kMix]);
}

TEST_F(PresetChoices, TheManagersQuestionsAndNameDialogsGoWithTheEditor)
{
    const auto existing = writePreset("Everyday Ensemble.xml", test::program("Older Ensemble"));
    const auto before = existing.loadFileAsString();
    openEditor();

    // A new folder's name half typed when the host closes the editor.
    key("ctrl+o");
    auto* m = waitForManager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(treeMenu(*m, "[User]", "New Folder"));
    GenericNameDialog* dialog = nullptr;
    ASSERT_TRUE(test::loopUntil([&] { return (dialog = modal<GenericNameDialog>()) != nullptr; }));
    juce::Component::SafePointer<GenericNameDialog> open(dialog);
    bringToFront(*dialog->getTopLevelComponent());
    clickOn(dialog->getTextEditor());
    type("Late");
    ASSERT_TRUE(test::loopUntil([&] { return dialog->getTextEditor().getText() == "Late"; }));
    closeEditor();
    test::loopFor(200);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ(open, nullptr) << "the dialog outlived its editor";
    if (open != nullptr) // what the user would do with the dialog still there
        clickOn(open->getOkButton());
    test::loopFor(200);
    EXPECT_FALSE(presets().getChildFile("Late").exists());

    // The question before a save replaces a preset, still open when the editor closes.
    openEditor();
    key("ctrl+s");
    m = waitForManager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->getNameText(), "Everyday Ensemble");
    clickOn(m->getOkButton());
    juce::Component::SafePointer<juce::AlertWindow> question(waitForAlert());
    ASSERT_NE(question, nullptr);
    closeEditor();
    test::loopFor(200);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ(question, nullptr) << "the question outlived its editor";
    if (question != nullptr)
        answerAlert("Yes");
    EXPECT_EQ(existing.loadFileAsString(), before);
}

} // namespace
} // namespace velmora
