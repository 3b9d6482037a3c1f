// The partset browser and the partset save dialog under the user's hand: a partset button on the
// product panel opens the browser, clicks on its items audition them, "Cancel" brings the
// program back and "OK" keeps the partset; the save dialog stores the kind's values under a
// typed name, refusing what is no file name and asking before it replaces a partset.

#include "core/library/file_system.h"
#include "core/presets/modified_flag.h"
#include "core/undo/undo_history.h"
#include "editor/partsets/partset_browser.h"
#include "editor/partsets/partset_popups.h"
#include "tests/window/editor_window.h"
#include "tests/window/tone_partset.h"
#include "ui/look_and_feel/vex_look_and_feel.h"
#include "ui/widgets/command_button.h"
#include "ui/widgets/widget_types.h"

namespace velmora::test
{
namespace
{

constexpr int kHighpass = kToneParameter;

class PartsetBrowserWindow : public EditorWindow
{
protected:
    void SetUp() override
    {
        EditorWindow::SetUp();
        if (core == nullptr)
            return;
        folder = juce::File(PartsetPopups::partsetFolder(*core, registerTonePartset(*core)));
    }

    void TearDown() override
    {
        while (auto* window = juce::Component::getCurrentlyModalComponent())
        {
            window->exitModalState(0);
            loopFor(20);
        }
        EditorWindow::TearDown();
    }

    /// The editor with the kind's two buttons on its product panel, as a product shows them.
    void openWithButtons()
    {
        openEditor();
        auto* open = addToneButton(*editor, widgettype::kPartsetOpen, 30001, 300);
        auto* save = addToneButton(*editor, widgettype::kPartsetSave, 30002, 330);
        ASSERT_NE(open, nullptr);
        ASSERT_NE(save, nullptr);
        openButton = open;
        saveButton = save;
        loopFor(50);
    }

    PartsetBrowserComponent* browser() { return editor->getPartsetPopups().getBrowser(); }

    /// A click on the partset button, until the browser shows.
    void openBrowser()
    {
        clickOn(*openButton);
        ASSERT_TRUE(loopUntil([this] { return browser() != nullptr && browser()->isShowing(); }));
        loopFor(100);
    }

    /// The screen centre of the browser's item (the root is row 0).
    juce::Point<int> item(int row)
    {
        auto& tree = browser()->getTree();
        return onScreen(tree, {60, row * 18 + 9});
    }

    juce::StringArray listed()
    {
        juce::StringArray names;
        auto& root = browser()->getRoot();
        for (int i = 0; i < root.getNumSubItems(); ++i)
            if (auto* node = dynamic_cast<NodePartsetTreeViewItem*>(root.getSubItem(i)))
                names.add(node->getName());
        return names;
    }

    void setHighpass(float to) { core->getParameters()[kHighpass]->setValueNotifyingHost(to); }

    bool highpassIs(float expected) { return std::abs(value(kHighpass) - expected) < 1e-6f; }

    /// Opens the save dialog from its button and types `name` into it, ending with Return.
    GenericNameDialog* typeIntoSaveDialog(const juce::String& name)
    {
        GenericNameDialog* dialog = nullptr;
        if (modal<GenericNameDialog>() == nullptr)
            clickOn(*saveButton);
        EXPECT_TRUE(loopUntil([&] { return (dialog = modal<GenericNameDialog>()) != nullptr; }));
        if (dialog == nullptr)
            return nullptr;
        // A window of its own, made the active one by the window manager; the name field has
        // the keys without a click.
        bringToFront(*dialog->getTopLevelComponent());
        EXPECT_TRUE(loopUntil([&] { return dialog->getTextEditor().hasKeyboardFocus(false); }));
        key("ctrl+a");
        type(name);
        key("Return");
        return dialog;
    }

    /// Answers the alert on top with its button `button`; returns its message.
    juce::String answerAlert(const juce::String& button)
    {
        // Drawn in the product's look, like the editor it belongs to.
        auto* alert = waitForAlert();
        EXPECT_TRUE(alert != nullptr && &alert->getLookAndFeel() == VEXLookAndFeel::getInstance());
        return EditorWindow::answerAlert(button);
    }

    /// Closes the editor as the host does while a question shows; the question goes with it.
    /// Were it left, the user's answer `button` would still come.
    void closeEditorDuringQuestion(const juce::String& button)
    {
        juce::Component::SafePointer<juce::AlertWindow> question(waitForAlert());
        ASSERT_NE(question, nullptr);
        closeEditor();
        loopFor(200);
        EXPECT_EQ(question, nullptr) << "the question outlived its editor";
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
        if (question != nullptr)
            EditorWindow::answerAlert(button);
        loopFor(200);
    }

    juce::File folder;
    juce::Component::SafePointer<CommandButton> openButton, saveButton;
};

TEST_F(PartsetBrowserWindow, AuditionCancelKeepAndSaveAPartsetUnderATypedName)
{
    openWithButtons();
    setHighpass(0.6f);
    auto* flag = core->getModifiedFlag();
    flag->clear();
    const auto steps = undoSteps();

    // The browser shows whole inside the editor, at the kind's place on the panel.
    openBrowser();
    EXPECT_TRUE(editor->getScreenBounds().contains(browser()->getScreenBounds()));
    EXPECT_EQ(browser()->getScreenBounds().getHeight(), PartsetBrowserComponent::kHeight);
    EXPECT_EQ(listed(), juce::StringArray({"Bright", "Dark"}));

    // Auditioning two partsets, then Cancel: the value, the modified flag and the undo history
    // are those from before.
    click(item(1));
    EXPECT_TRUE(loopUntil([this] { return highpassIs(0.1f); }));
    click(item(2));
    EXPECT_TRUE(loopUntil([this] { return highpassIs(0.3f); }));
    EXPECT_EQ(undoSteps(), steps + 2);
    clickOn(browser()->getCancelButton());
    ASSERT_TRUE(loopUntil([this] { return browser() == nullptr; }));
    EXPECT_TRUE(highpassIs(0.6f));
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_FALSE(flag->isSet());

    // One partset and OK: it stays, as one step that Undo takes back.
    openBrowser();
    click(item(2));
    EXPECT_TRUE(loopUntil([this] { return highpassIs(0.3f); }));
    clickOn(browser()->getOkButton());
    ASSERT_TRUE(loopUntil([this] { return browser() == nullptr; }));
    EXPECT_TRUE(highpassIs(0.3f));
    EXPECT_EQ(undoSteps(), steps + 1);
    core->undo();
    EXPECT_TRUE(loopUntil([this] { return highpassIs(0.6f); }));

    // Saving: a name with a slash is refused and the dialog stays; a name padded with spaces is
    // saved without them, into the kind's folder that the save makes.
    ASSERT_FALSE(folder.exists());
    setHighpass(0.45f);
    ASSERT_NE(typeIntoSaveDialog("Bad/Name"), nullptr);
    EXPECT_TRUE(answerAlert("OK").contains("invalid letters"));
    ASSERT_NE(modal<GenericNameDialog>(), nullptr);
    typeIntoSaveDialog("  Mine  ");
    ASSERT_TRUE(loopUntil([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    EXPECT_TRUE(folder.getChildFile("Mine.xml").existsAsFile());

    // The browser finds it again, after the factory partsets, and auditions it.
    setHighpass(0.8f);
    openBrowser();
    ASSERT_EQ(listed(), juce::StringArray({"Bright", "Dark", "Mine"}));
    click(item(3));
    EXPECT_TRUE(loopUntil([this] { return highpassIs(0.45f); }));
    clickOn(browser()->getCancelButton());
    ASSERT_TRUE(loopUntil([this] { return browser() == nullptr; }));
    EXPECT_TRUE(highpassIs(0.8f));

    // The same name again asks: "No" keeps the dialog and the file, "Yes" replaces the file.
    typeIntoSaveDialog("Mine");
    EXPECT_TRUE(answerAlert("No").contains("already exists"));
    ASSERT_NE(modal<GenericNameDialog>(), nullptr);
    typeIntoSaveDialog("Mine");
    EXPECT_TRUE(answerAlert("Yes").contains("already exists"));
    ASSERT_TRUE(loopUntil([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false, "*").size(), 1);

    setHighpass(0.2f);
    openBrowser();
    ASSERT_EQ(listed(), juce::StringArray({"Bright", "Dark", "Mine"}));
    click(item(3));
    EXPECT_TRUE(loopUntil([this] { return highpassIs(0.8f); }));
    clickOn(browser()->getOkButton());
    ASSERT_TRUE(loopUntil([this] { return browser() == nullptr; }));
    EXPECT_TRUE(highpassIs(0.8f));
}

TEST_F(PartsetBrowserWindow, ADoubleClickKeepsThePartset)
{
    openWithButtons();
    openBrowser();
    moveTo(item(2));
    xdo({"click", "--repeat", "2", "--delay", "60", "1"});
    EXPECT_TRUE(loopUntil([this] { return browser() == nullptr; }));
    EXPECT_NEAR(value(kHighpass), 0.3f, 1e-6f);
}

TEST_F(PartsetBrowserWindow, ItsQuestionsGoWithTheEditorAndChangeNoFile)
{
    openWithButtons();
    setHighpass(0.45f);
    typeIntoSaveDialog("Mine");
    ASSERT_TRUE(loopUntil([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    const auto mine = folder.getChildFile("Mine.xml");
    ASSERT_TRUE(mine.existsAsFile());
    const auto saved = mine.loadFileAsString();

    // The question before a partset is removed, open when the host closes the editor.
    openBrowser();
    click(item(3));
    ASSERT_TRUE(loopUntil([this] { return highpassIs(0.45f); }));
    key("Delete");
    closeEditorDuringQuestion("OK");
    EXPECT_TRUE(mine.existsAsFile());

    // The question before a partset is replaced, over its name dialog.
    openWithButtons();
    setHighpass(0.7f);
    ASSERT_NE(typeIntoSaveDialog("Mine"), nullptr);
    closeEditorDuringQuestion("Yes");
    EXPECT_EQ(mine.loadFileAsString(), saved);
}

} // namespace
} // namespace velmora::test
