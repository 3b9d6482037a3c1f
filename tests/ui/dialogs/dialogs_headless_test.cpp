// The dialogs and alerts where there is no display: the answers still arrive, nothing crashes,
// and the messages reach the log. ctest runs these with DISPLAY naming a display that cannot
// answer, so that they run the same whether or not an X server is up on the machine.

#include "tests/support/temporary_home.h"
#include "tests/ui/dialogs/dialog_test_support.h"
#include "ui/dialogs/generic_name_dialog.h"
#include "ui/dialogs/new_folder_dialog.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::AlertRecord;
using test::RecordingAlertCallback;
using test::RecordingDialogCallback;

// The log is declared after the JUCE initialiser and is therefore destroyed first, which
// uninstalls the logger while JUCE is still up.
class HeadlessDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no real window can open
        // and wait for a user.
        ASSERT_TRUE(juce::Desktop::getInstance().isHeadless())
            << "these run with no display: set DISPLAY to one that cannot answer, as ctest does";
    }

    // Looks for a part of a line, so the tests do not depend on what else an alert writes around
    // its message.
    bool logged(const juce::String& text) const
    {
        for (const auto& line : log.lines)
            if (line.contains(text))
                return true;
        return false;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    test::CapturingLogger log;
};

TEST_F(HeadlessDialogs, AlertsAreLoggedAndAnsweredAsCancelledAfterTheyReturn)
{
    // The callbacks keep references to these records, so the records must outlive the pumping
    // below, in which the answers arrive.
    AlertRecord ok;
    AlertRecord yesNo;
    showOkAlert(kWarningIcon, "Could not read the preset.",
                std::make_unique<RecordingAlertCallback>(ok));
    showYesNoAlert(kQuestionIcon, "Delete the folder?",
                   std::make_unique<RecordingAlertCallback>(yesNo));
    EXPECT_FALSE(ok.result.has_value()) << "the showing call returns before the answer";
    EXPECT_TRUE(logged("Could not read the preset."));
    EXPECT_TRUE(logged("Delete the folder?"));

    // No associated component: the callback is called all the same, then deleted.
    test::pumpPending();
    for (const auto* record : {&ok, &yesNo})
    {
        // The answer is 0, the same as for cancelling, even for the alert that has just an OK
        // button.
        EXPECT_EQ(record->result, 0);
        EXPECT_TRUE(record->deleted);
    }
}

TEST_F(HeadlessDialogs, AnAlertWhoseComponentWentAwayDoesNotCallButDeletesItsCallback)
{
    AlertRecord kept;
    AlertRecord gone;
    juce::Component stays;
    auto leaves = std::make_unique<juce::Component>();
    showOkAlert(kWarningIcon, "One", std::make_unique<RecordingAlertCallback>(kept), &stays);
    showOkAlert(kWarningIcon, "Two", std::make_unique<RecordingAlertCallback>(gone), leaves.get());
    // The component goes after its alert was shown but before the loop delivers the answer. That
    // order is the case under test: the callback must not run, yet must still be destroyed.
    leaves.reset();
    test::pumpPending();

    EXPECT_EQ(kept.result, 0);
    EXPECT_FALSE(gone.result.has_value());
    EXPECT_TRUE(gone.deleted);
    // An alert without a callback is only logged.
    showOkAlert(kInfoIcon, "Three");
    test::pumpPending();
    EXPECT_TRUE(logged("Three"));
}

TEST_F(HeadlessDialogs, AModalDialogIsCancelledAndItsContentDeleted)
{
    // Shared, so the counts can still be read here after the dialog has let go of its callback.
    auto callback = std::make_shared<RecordingDialogCallback>();
    auto content = std::make_unique<juce::Component>();
    // Must be taken before the content is moved away. It then shows that the content is already
    // deleted when the call returns, while the callback has to wait for the message loop.
    const juce::Component::SafePointer<juce::Component> watch(content.get());
    showModalDialog("New Folder Name", std::move(content), callback);
    EXPECT_EQ(watch.getComponent(), nullptr);
    EXPECT_EQ(callback->calls, 0);
    test::pumpPending();
    EXPECT_EQ(callback->calls, 1);
    EXPECT_FALSE(callback->ok);
    EXPECT_TRUE(logged("New Folder Name"));

    // No callback and no display: nothing but the log line.
    showNewFolderDialog("/nonexistent", nullptr, 1.5, [](const juce::File&) { FAIL(); });
    test::pumpPending();
}

// The window is built without reaching the desktop; so are its size and flags.
TEST_F(HeadlessDialogs, TheWindowScalesItsContentAndStaysOffTheTaskbar)
{
    auto dialog = GenericNameDialog::create("Drums", nullptr);
    // Ownership moves into the window below; this pointer stays valid as long as the window lives.
    auto* name = dialog.get();
    auto window =
        createModalDialogWindow("Name", std::move(dialog), nullptr, juce::Colour(kDialogBackground),
                                true, kCloseButtonOnly, 1.5);

    auto* wrapper = window->getContentComponent();
    ASSERT_NE(wrapper, nullptr);
    // The wrapper has the scaled size: 340 * 1.5 = 510 and 86 * 1.5 = 129. The dialog inside keeps
    // its own size and is enlarged by its transform.
    EXPECT_EQ(wrapper->getWidth(), 510);
    EXPECT_EQ(wrapper->getHeight(), 129);
    EXPECT_EQ(name->getWidth(), 340);
    EXPECT_EQ(name->getHeight(), 86);
    EXPECT_EQ(name->getTransform().mat00, 1.5f);
    EXPECT_EQ(window->getTitleBarHeight(), VEXModalDialogWindow::kTitleBarHeight);
    const juce::DialogWindow plain("Name", juce::Colour(kDialogBackground), true, false);
    const int taskbar = juce::ComponentPeer::windowAppearsOnTaskbar;
    // Without this check the comparison below would mean little: if an ordinary dialog window
    // lacked the flag, removing it would change nothing.
    ASSERT_NE(plain.getDesktopWindowStyleFlags() & taskbar, 0);
    EXPECT_EQ(window->getDesktopWindowStyleFlags(), plain.getDesktopWindowStyleFlags() & ~taskbar);
    EXPECT_EQ(findAncestorDialogWindow(name), window.get());
    // The search starts above the component it is given, so a window is not its own ancestor.
    EXPECT_EQ(findAncestorDialogWindow(window.get()), nullptr);
    EXPECT_EQ(name->getTextEditor().getText(), "Drums");
}

TEST_F(HeadlessDialogs, DismissalTellsTheCallbackAndShowsWhatItThrew)
{
    // A result other than 0 counts as confirmed: 1 and 2 give true, 0 gives false.
    for (const auto& [result, ok] : {std::pair{1, true}, {2, true}, {0, false}})
    {
        auto callback = std::make_shared<RecordingDialogCallback>();
        auto window =
            createModalDialogWindow("Save", std::make_unique<juce::Component>(), callback,
                                    juce::Colour(kDialogBackground), true, kCloseButtonOnly, 1.0);
        // Called directly, since without a display no window becomes modal and nothing else would
        // report a dismissal.
        onModalDialogDismissed(result, window.get());
        EXPECT_EQ(callback->calls, 1);
        EXPECT_EQ(callback->ok, ok) << result;
        // Dismissal hides the window but does not delete it; the test still owns it.
        EXPECT_FALSE(window->isVisible());
    }

    auto throwing = std::make_shared<RecordingDialogCallback>();
    throwing->throwing = true;
    auto window =
        createModalDialogWindow("Save", std::make_unique<juce::Component>(), throwing,
                                juce::Colour(kDialogBackground), true, kCloseButtonOnly, 1.0);
    // The exception has to end inside this call. If it escaped, the test would fail before
    // reaching the log check.
    onModalDialogDismissed(1, window.get());
    EXPECT_TRUE(logged("The partset could not be saved."));
    // A window deleted while modal: nothing to tell.
    onModalDialogDismissed(1, nullptr);
}

// Notes the name and never confirms, which the dialog treats as a refusal and stays as it is.
class RecordingValidator final : public GenericNameDialog::Validator
{
public:
    explicit RecordingValidator(juce::StringArray& names) : names_(names) {}
    void validate(juce::Component*, const juce::String& name, ValidatorConfirmation&) override
    {
        names_.add(name);
    }

private:
    juce::StringArray& names_;
};

TEST_F(HeadlessDialogs, OkAndReturnHandTheTrimmedNameToTheValidator)
{
    juce::StringArray names;
    auto dialog = GenericNameDialog::create("", std::make_unique<RecordingValidator>(names));
    EXPECT_EQ(dialog->getWidth(), GenericNameDialog::kWidth);
    EXPECT_EQ(dialog->getHeight(), GenericNameDialog::kHeight);

    dialog->getTextEditor().setText("  Wide Chorus \t");
    // triggerClick posts a message instead of clicking at once, so the result has to be waited
    // for.
    dialog->getOkButton().triggerClick();
    ASSERT_TRUE(test::pumpUntil([&names] { return names.size() == 1; }));
    EXPECT_EQ(names[0], "Wide Chorus");
    EXPECT_EQ(dialog->getName(), "Wide Chorus");

    dialog->getTextEditor().setText(" Slow ");
    // The Return key must take the same path as the button. A size of exactly 2 below shows that
    // the validator ran once for either action.
    dialog->getTextEditor().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(test::pumpUntil([&names] { return names.size() == 2; }));
    EXPECT_EQ(names[1], "Slow");
    // The refusal leaves the user's text in place.
    EXPECT_EQ(dialog->getTextEditor().getText(), " Slow ");
}

// Counts confirmations, so that a name confirmed twice would fail as well as one not confirmed.
struct Confirmation final : ValidatorConfirmation
{
    void confirm() override { ++count; }
    int count = 0;
};

TEST_F(HeadlessDialogs, ANewFolderNeedsAFreeValidFileName)
{
    const test::TemporaryHome home;
    const juce::File parent = home.scratch();
    // Gives the name "Pads" something to clash with.
    ASSERT_TRUE(parent.getChildFile("Pads").createDirectory());
    NewFolderNameValidator validator(parent.getFullPathName());
    juce::Component dialog;

    const juce::String empty = "Please specify a name for this folder.";
    const juce::String invalid = "This name cannot be used because it contains invalid letters.";
    const juce::String exists =
        "A folder with that name already exists. Please choose another name.";
    // An empty alert means that the name is accepted. A leading dot and both kinds of slash are
    // refused, while "#", a comma and "?" pass.
    const struct
    {
        const char* name;
        juce::String alert;
    } cases[] = {{"", empty},         {".hidden", invalid}, {".", invalid},   {"..", invalid},
                 {"a/b", invalid},    {"a\\b", invalid},    {"Pads", exists}, {"Leads", {}},
                 {"Slow Pads 2", {}}, {"C# Pads, v2", {}},  {"What?", {}}};
    for (const auto& c : cases)
    {
        // Cleared for each case: otherwise a message from an earlier name could satisfy a later
        // check or spoil the test for an empty log.
        log.lines.clear();
        Confirmation confirmation;
        validator.validate(&dialog, c.name, confirmation);
        // The log is read after pumping, so an alert or confirmation that comes through the
        // message loop is counted too.
        test::pumpPending();
        if (c.alert.isEmpty())
        {
            EXPECT_EQ(confirmation.count, 1) << c.name;
            EXPECT_TRUE(log.lines.isEmpty()) << c.name;
        }
        else
        {
            EXPECT_EQ(confirmation.count, 0) << c.name;
            EXPECT_TRUE(logged(c.alert)) << c.name;
        }
    }
}

TEST_F(HeadlessDialogs, AConfirmedFolderNameCreatesTheFolderAndHandsItOn)
{
    const test::TemporaryHome home;
    const juce::File parent = home.scratch();
    auto dialog = GenericNameDialog::create("", nullptr);
    dialog->getTextEditor().setText(" Leads ");
    dialog->getOkButton().triggerClick();
    // The name is taken over when the posted click is handled, not when the text is set. With no
    // validator given, the trimmed name is accepted as it is.
    ASSERT_TRUE(test::pumpUntil([&dialog] { return dialog->getName() == "Leads"; }));

    juce::Array<juce::File> created;
    FolderNameDialogClosedCallback callback(dialog.get(), parent.getFullPathName(), nullptr,
                                            [&created](const juce::File& f) { created.add(f); });
    // The cancelled close comes first. It shows that nothing is created, so the folder found
    // afterwards must come from the confirmed one.
    callback.dialogClosed(false);
    EXPECT_FALSE(parent.getChildFile("Leads").exists());
    callback.dialogClosed(true);
    EXPECT_TRUE(parent.getChildFile("Leads").isDirectory());
    // One entry after both calls: the action ran for the confirmed close and not for the cancelled
    // one.
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0], parent.getChildFile("Leads"));

    // Under a plain file no folder can be made: a warning, and the action is not called.
    const juce::File file = parent.getChildFile("file");
    // A folder cannot be made below a regular file, so creation fails here whatever the user's
    // permissions are.
    ASSERT_TRUE(file.replaceWithText("x"));
    FolderNameDialogClosedCallback refused(dialog.get(), file.getFullPathName(), nullptr,
                                           [&created](const juce::File& f) { created.add(f); });
    refused.dialogClosed(true);
    test::pumpPending();
    EXPECT_TRUE(logged("Folder could not be created. Please ensure that you have permission to "
                       "create this folder."));
    // Still the one folder from before, so the failed creation did not reach the action.
    EXPECT_EQ(created.size(), 1);

    // The dialog is held weakly: once it is gone nothing is created.
    FolderNameDialogClosedCallback late(dialog.get(), parent.getFullPathName(), nullptr,
                                        [&created](const juce::File& f) { created.add(f); });
    // Deleted between building the callback and calling it, as when a window goes away before its
    // answer arrives.
    dialog.reset();
    late.dialogClosed(true);
    EXPECT_EQ(created.size(), 1);
}

} // namespace
} // namespace velmora
