// The partset browser and the partset save dialog on a real processor and editor, off-screen,
// with a partset kind of the test's own (the product registers none) and real files in a
// temporary home.

#include "core/library/file_system.h"
#include "core/plugin_core.h"
#include "core/presets/modified_flag.h"
#include "core/presets/preset_manager_model.h"
#include "core/undo/undo_history.h"
#include "editor/partsets/partset_browser.h"
#include "editor/partsets/partset_list.h"
#include "editor/partsets/partset_popups.h"
#include "editor/ui_editor.h"
#include "tests/support/disk_faults.h"
#include "tests/support/temporary_home.h"
#include "tests/ui/message_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace velmora
{
namespace
{

constexpr int kHighpass = 0;
constexpr int kLowpass = 1;
constexpr int kMix = 5;
// Equal to kMix by coincidence only: this is the id of a partset kind, while the three constants
// above are parameter indices.
constexpr int kToneId = 5;

// Factory partsets are identified by their position counted from 1, so "Bright" is [FPrt]/1 and
// "Dark" is [FPrt]/2. Reordering them here would break the tests that expect these ids.
const char* const kFactory =
    "<Partsets>"
    "<Partset Name=\"Bright\"><Parameters Highpass=\"0.1\" Lowpass=\"0.9\"/>"
    "</Partset>"
    "<Partset Name=\"Dark\"><Parameters Highpass=\"0.3\" Lowpass=\"0.2\"/>"
    "</Partset>"
    "</Partsets>";

// Every test starts with the "Tone" kind registered and the editor open, but with no browser
// showing. The members are declared so that the editor is destroyed before the processor, and the
// temporary home last.
class PartsetPopupsTest : public ::testing::Test
{
protected:
    PartsetPopupsTest()
    {
        core.setPlayConfigDetails(2, 2, 48000.0, 512);
        core.prepareToPlay(48000.0, 512);
        tone.name = "Tone";
        tone.groupName = "Filters";
        tone.parameters = {{kHighpass, "Highpass"}, {kLowpass, "Lowpass"}};
        tone.browserX = 40;
        tone.browserY = 12;
        // The kind is registered under its id, which the commands carry, while its factory
        // partsets, hidden ids and user folder go by its name.
        core.getPartsetRegistry()->addPartset(kToneId, tone);
        core.getPartsetRegistry()->setFactoryPartsetsXml("Tone", kFactory);
        editor.reset(dynamic_cast<UIEditor*>(core.createEditorIfNeeded()));
    }

    void TearDown() override
    {
        // The editor is closed here, and not left to the destructor, so that messages still
        // pending can be delivered while the processor and JUCE exist.
        editor.reset();
        test::pumpPending();
    }

    juce::File userFolder()
    {
        // Only builds the path. The folder doesn't exist until writeUserPartset or a save creates
        // it, and some tests depend on its absence.
        return juce::File(core.getFileSystem()->getLibraryFolder("Partsets")).getChildFile("Tone");
    }

    // The Name attribute is "x" whatever the file is called, so a listed "Mine" must come from the
    // file name. Lowpass is left out, so the file names just one of the kind's two parameters.
    void writeUserPartset(const juce::String& file, float highpass)
    {
        userFolder().createDirectory();
        ASSERT_TRUE(userFolder().getChildFile(file).replaceWithText(
            "<Partset Name=\"x\" Version=\"1\" Application=\"Velmora\"><Parameters Highpass=\"" +
            juce::String(highpass) + "\"/></Partset>"));
    }

    // Null whenever no browser is open, which is how the tests check that it has closed. The
    // pointer must be fetched again after each opening.
    PartsetBrowserComponent* browser() { return editor->getPartsetPopups().getBrowser(); }

    /// The names the browser lists.
    juce::StringArray listed()
    {
        juce::StringArray names;
        auto& root = browser()->getRoot();
        for (int i = 0; i < root.getNumSubItems(); ++i)
            names.add(dynamic_cast<NodePartsetTreeViewItem*>(root.getSubItem(i))->getName());
        return names;
    }

    void select(int item, bool deselectOthers = true)
    {
        // Selecting an item applies its partset at once, so the parameter values can be checked on
        // the next line without running the message loop.
        browser()->getRoot().getSubItem(item)->setSelected(true, deselectOthers);
    }

    float value(int index) const { return core.getValue(index); }

    test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    PluginCore core{nullptr,
                    [](PluginCore& c) -> juce::AudioProcessorEditor* { return new UIEditor(&c); }};
    PartsetInfo tone;
    std::unique_ptr<UIEditor> editor;
};

TEST_F(PartsetPopupsTest, TheBrowserOpensOnThePanelAtTheRecordsPositionAndListsFactoryThenUser)
{
    writeUserPartset("Mine.xml", 0.5f);
    // A file without the partset extension in the same folder, which the list must pass over.
    ASSERT_TRUE(userFolder().getChildFile("notes.txt").replaceWithText("not a partset"));
    EXPECT_TRUE(editor->handleCommand(1024, kToneId));
    ASSERT_NE(browser(), nullptr);
    // At the record's point of the product panel, on the editor's body, which the whole
    // browser fits in: the panel is smaller. Moved up so that its bottom is the body's.
    EXPECT_EQ(browser()->getParentComponent(), editor->getBody());
    // The product panel begins 30 pixels below the top of the body, so the point (40, 12) becomes
    // (40, 42). A browser 288 high would end at 330, beyond the body's 300, and is therefore moved
    // up to y = 12.
    const auto at = editor->getBody()->getLocalPoint(editor->getUiBody(), juce::Point<int>(40, 12));
    EXPECT_GT(at.y, 300 - 288);
    EXPECT_EQ(browser()->getBounds(), juce::Rectangle<int>(at.x, 300 - 288, 240, 288));
    EXPECT_TRUE(browser()->isVisible());
    EXPECT_EQ(listed(), juce::StringArray({"Bright", "Dark", "Mine"}));
    auto* mine = dynamic_cast<NodePartsetTreeViewItem*>(browser()->getRoot().getSubItem(2));
    // A user partset's id holds the kind's folder and the file name, while a factory id holds only
    // a position.
    EXPECT_EQ(mine->getId(), "[Part]/Tone/Mine.xml");
    EXPECT_EQ(dynamic_cast<NodePartsetTreeViewItem*>(browser()->getRoot().getSubItem(1))->getId(),
              "[FPrt]/2");
    EXPECT_EQ(browser()->getTree().getBounds(), juce::Rectangle<int>(5, 5, 230, 248));
    EXPECT_EQ(browser()->getOkButton().getBounds(), juce::Rectangle<int>(126, 258, 52, 23));
    EXPECT_EQ(browser()->getCancelButton().getBounds(), juce::Rectangle<int>(183, 258, 52, 23));

    // The same command again closes it, keeping what it did.
    select(1);
    // Closing by the command works like OK, not like Cancel: the auditioned 0.3 stays.
    EXPECT_TRUE(editor->handleCommand(1024, kToneId));
    EXPECT_EQ(browser(), nullptr);
    EXPECT_NEAR(value(kHighpass), 0.3f, 1e-6f);
}

TEST_F(PartsetPopupsTest, AnUnknownKindOpensNothingButTheCommandIsHandled)
{
    // The command itself is known, so it counts as handled even though no kind has the id 99.
    // Returning false would pass it on as if it were foreign.
    EXPECT_TRUE(editor->handleCommand(1024, 99));
    EXPECT_EQ(browser(), nullptr);
    EXPECT_TRUE(editor->handleCommand(1025, 99));
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F(PartsetPopupsTest, ListingLeavesOutDeletedFactoryPartsetsAndCopesWithMissingSources)
{
    const auto& fs = *core.getFileSystem();
    struct Case
    {
        const char* factory;
        juce::StringArray deleted;
        bool withUserFile;
        juce::StringArray names;
    };
    const Case cases[] = {
        {kFactory, {}, false, {"Bright", "Dark"}}, // no user folder: factory only
        {kFactory, {"[fprt]/1"}, false, {"Dark"}}, // deleted ids compare ignoring case
        {"<Partsets><broken", {}, true, {"Mine"}}, // a factory text that does not parse
        {"", {"[FPrt]/2"}, true, {"Mine"}},
    };
    // Each case sets up the disk itself, by writing the user file or deleting the whole folder,
    // and so doesn't depend on what the previous case left.
    for (const auto& c : cases)
    {
        if (c.withUserFile)
            writeUserPartset("Mine.xml", 0.5f);
        else
            userFolder().deleteRecursively();
        juce::StringArray names;
        // Factory partsets come first and the user's follow. A source that yields nothing must not
        // keep the other one from being listed.
        for (const auto& entry : partsetlist::list(c.factory, c.deleted, &fs, "Tone"))
            names.add(entry.name);
        EXPECT_EQ(names, c.names) << c.factory;
    }
    // A kind name that is no folder name of its own never reaches the disk.
    EXPECT_TRUE(partsetlist::list("", {}, &fs, "..").empty());
    // A refused kind name gives an empty File, not a path that has climbed out through "..".
    EXPECT_EQ(partsetlist::userFolder(fs, "../Presets"), juce::File());
}

TEST_F(PartsetPopupsTest, CancelAfterAuditioningRestoresTheProgramTheUndoHistoryAndTheFlags)
{
    // An edit made before the browser opens. Cancel has to return to this state, not to the
    // program as it was loaded, so everything compared below is recorded after it.
    core.setParameterNotifyingHost(kMix, 0.25f);
    auto& model = *core.getPresetManagerModel();
    auto& undo = *core.getUndoHistory();
    model.setCompareSnapshot("snapshot");
    const juce::String program = model.getProgramXmlText(true);
    const juce::String loaded = model.getLoadedProgramXml();
    const juce::String id = model.getPresetAttributes().getPresetId();
    const bool modified = core.getModifiedFlag()->isSet();
    const float highpass = value(kHighpass);
    const float lowpass = value(kLowpass);
    const auto steps = undo.getNumSteps();

    editor->handleCommand(1024, kToneId);
    select(0);
    EXPECT_NEAR(value(kHighpass), 0.1f, 1e-6f);
    select(1);
    EXPECT_NEAR(value(kHighpass), 0.3f, 1e-6f);
    EXPECT_NEAR(value(kLowpass), 0.2f, 1e-6f);
    // Each audition adds an undo step of its own while the browser is open, so two selections add
    // two.
    EXPECT_EQ(undo.getNumSteps(), steps + 2);

    // triggerClick only posts the click. Without the pump on the next line the browser would still
    // be open when it is checked.
    browser()->getCancelButton().triggerClick();
    test::pumpPending();
    ASSERT_EQ(browser(), nullptr);
    EXPECT_FLOAT_EQ(value(kHighpass), highpass);
    EXPECT_FLOAT_EQ(value(kLowpass), lowpass);
    EXPECT_NEAR(value(kMix), 0.25f, 1e-6f);
    // Cancel also takes the audition steps out of the history; if they stayed, an undo would lead
    // back into partsets that the user had refused.
    EXPECT_EQ(undo.getNumSteps(), steps);
    EXPECT_EQ(model.getProgramXmlText(true), program);
    EXPECT_EQ(model.getLoadedProgramXml(), loaded);
    EXPECT_EQ(model.getCompareSnapshot(), "snapshot");
    EXPECT_EQ(model.getPresetAttributes().getPresetId(), id);
    EXPECT_EQ(core.getModifiedFlag()->isSet(), modified);
}

TEST_F(PartsetPopupsTest, OkKeepsTheLastPartsetAndOneUndoStepForEach)
{
    editor->handleCommand(1024, kToneId);
    select(0);
    select(1);
    browser()->getOkButton().triggerClick();
    test::pumpPending();
    ASSERT_EQ(browser(), nullptr);
    EXPECT_NEAR(value(kHighpass), 0.3f, 1e-6f);
    // One undo goes back from "Dark" to "Bright", 0.3 to 0.1, and not to the values before the
    // browser was opened, since each selection kept its own step.
    core.undo();
    EXPECT_NEAR(value(kHighpass), 0.1f, 1e-6f);
}

TEST_F(PartsetPopupsTest, RemovedFactoryPartsetsComeBackOnCancelAndStayHiddenAfterOk)
{
    auto& registry = *core.getPartsetRegistry();
    editor->handleCommand(1024, kToneId);
    select(0);
    browser()->removeSelected();
    EXPECT_EQ(listed(), juce::StringArray({"Dark"}));
    // The second argument is the answer: false closes as Cancel does, true as OK does.
    editor->closePopups(2, false);
    // A removed factory partset is hidden only for the open browser until OK writes its id to the
    // registry, so nothing has to be taken back here.
    EXPECT_TRUE(registry.getDeletedFactoryPartsets("Tone").isEmpty());

    editor->handleCommand(1024, kToneId);
    EXPECT_EQ(listed(), juce::StringArray({"Bright", "Dark"}));
    select(0);
    browser()->removeSelected();
    // The items move up when one is removed, so index 0 now means the next partset.
    select(0); // "Dark" now; removing it again adds its id once
    browser()->removeSelected();
    EXPECT_TRUE(listed().isEmpty());
    editor->closePopups(2, true);
    EXPECT_EQ(registry.getDeletedFactoryPartsets("Tone"),
              juce::StringArray({"[FPrt]/1", "[FPrt]/2"}));

    editor->handleCommand(1024, kToneId);
    EXPECT_TRUE(listed().isEmpty());
    // The menu's result is passed in directly, without showing the menu. The partsets return to
    // the list at once, but the registry is cleared only when the browser closes with OK.
    browser()->getRoot().menuResult(1); // "Restore Factory Partsets"
    EXPECT_EQ(listed(), juce::StringArray({"Bright", "Dark"}));
    editor->closePopups(2, true);
    EXPECT_TRUE(registry.getDeletedFactoryPartsets("Tone").isEmpty());
}

TEST_F(PartsetPopupsTest, RemovingUserPartsetsDeletesTheirFilesAndNothingOutsideTheFolder)
{
    writeUserPartset("A.xml", 0.5f);
    writeUserPartset("B.xml", 0.6f);
    // This file is next to the "Partsets" folder, exactly where the id [Part]/../keep.xml used
    // below would lead if its ".." were followed.
    const juce::File outside = userFolder().getParentDirectory().getSiblingFile("keep.xml");
    ASSERT_TRUE(outside.replaceWithText("<Partset/>"));
    editor->handleCommand(1024, kToneId);
    ASSERT_EQ(listed().size(), 4);
    // The list holds the two factory partsets first, so the user's files are items 2 and 3.
    select(2);
    // Without deselecting the others this adds to the selection, and both files are removed in one
    // call.
    select(3, false);
    browser()->removeSelected();
    EXPECT_EQ(listed(), juce::StringArray({"Bright", "Dark"}));
    EXPECT_FALSE(userFolder().getChildFile("A.xml").exists());
    EXPECT_FALSE(userFolder().getChildFile("B.xml").exists());

    juce::StringArray deleted;
    // Neither id deletes anything: one leads out of the partset folder and the other names a file
    // that isn't there. The list of deleted ids stays empty as well.
    partsetlist::remove({"[Part]/../keep.xml", "[Part]/Tone/missing.xml"}, deleted,
                        core.getFileSystem());
    EXPECT_TRUE(outside.existsAsFile());
    EXPECT_TRUE(deleted.isEmpty());
}

// The host's thread may apply its state just before the user's Cancel, with the message that
// closes the popups still on its way: the cancel then brings nothing back either.
TEST_F(PartsetPopupsTest, AHostStateClosesTheBrowserWithoutBringingTheOldProgramBack)
{
    // The state is saved with Mix at 0.9, and each round then moves Mix to 0.1. Finding 0.9 at the
    // end can only mean that the host's state won.
    core.setParameterNotifyingHost(kMix, 0.9f);
    const float highpass = value(kHighpass);
    juce::MemoryBlock state;
    core.getStateInformation(state);

    for (const bool cancelFirst : {false, true})
    {
        SCOPED_TRACE(cancelFirst);
        core.setParameterNotifyingHost(kMix, 0.1f);
        editor->handleCommand(1024, kToneId);
        select(1);
        core.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        // The second round cancels between the state's arrival and the pump that delivers the
        // closing message. A cancel that still restored its backup would bring Mix back to 0.1.
        if (cancelFirst)
            editor->closePopups(2, false);
        test::pumpPending();
        EXPECT_EQ(browser(), nullptr);
        EXPECT_NEAR(value(kMix), 0.9f, 1e-6f);
        EXPECT_FLOAT_EQ(value(kHighpass), highpass); // the state's, not the audition's
        // The preset id shows that the program is now the host's; restoring the backup would have
        // brought back the earlier id.
        EXPECT_EQ(core.getPresetManagerModel()->getPresetAttributes().getPresetId(), "[Host]");
        EXPECT_FALSE(core.getModifiedFlag()->isSet());
    }
}

// Save dialog ------------------------------------------------------------------------------------

struct Confirmation final : ValidatorConfirmation
{
    // Counts the calls, so that a name confirmed twice would show up just as one not confirmed at
    // all.
    void confirm() override { ++count; }
    int count = 0;
};

TEST_F(PartsetPopupsTest, TheNameValidatorRefusesEmptyAndInvalidNamesAndAsksBeforeReplacing)
{
    // The validator looks for the file on disk, so "Taken" finds this one although only the name
    // is entered.
    writeUserPartset("Taken.xml", 0.5f);
    PartsetNameValidator validator(userFolder().getFullPathName());
    juce::Component dialog;
    struct Case
    {
        const char* name;
        int confirmed;
    };
    // Refused names leave the dialog open; an existing name waits for the answer, which the
    // display-less alert gives as "No".
    const Case cases[] = {{"", 0},   {"a/b", 0},   {"a\\b", 0}, {".hidden", 0},
                          {"..", 0}, {"Taken", 0}, {"A.B", 1},  {"New one", 1}};
    // A dot is refused at the start of a name but allowed inside it, so ".hidden" fails and "A.B"
    // passes.
    for (const auto& c : cases)
    {
        Confirmation confirmation;
        validator.validate(&dialog, c.name, confirmation);
        // The answer to the replace question arrives as a message, so the count is final only
        // after the pump.
        test::pumpPending();
        EXPECT_EQ(confirmation.count, c.confirmed) << c.name;
    }
    Confirmation confirmation;
    // The alert's result is passed in by hand: 0 means no and must confirm nothing, 1 means yes
    // and confirms once.
    PartsetNameValidator::Callback(confirmation).alertClosed(0);
    EXPECT_EQ(confirmation.count, 0);
    PartsetNameValidator::Callback(confirmation).alertClosed(1);
    EXPECT_EQ(confirmation.count, 1);
}

TEST_F(PartsetPopupsTest, SavingWritesTheKindsValuesUnderTheTrimmedNameAndTheBrowserListsIt)
{
    core.setParameterNotifyingHost(kHighpass, 0.42f);
    core.setParameterNotifyingHost(kLowpass, 0.66f);
    const juce::String folder = PartsetPopups::partsetFolder(core, tone);
    ASSERT_EQ(folder, userFolder().getFullPathName());
    // Asking for the folder's path does not create it. The save below has to, so this also covers
    // the first partset of a kind.
    ASSERT_FALSE(userFolder().exists());

    auto dialog = GenericNameDialog::create({}, std::make_unique<PartsetNameValidator>(folder));
    dialog->getTextEditor().setText("  A.B  ");
    // OK validates the typed text and stores it trimmed as the dialog's name. The callback reads
    // the name from the dialog, so this must happen before the callback is used.
    dialog->getOkButton().triggerClick();
    test::pumpPending();
    ASSERT_EQ(dialog->getName(), "A.B");
    PartsetNameDialogClosedCallback(dialog.get(), folder, tone, core.getPresetManagerModel())
        .dialogClosed(true);

    const juce::File saved = userFolder().getChildFile("A.B.xml");
    ASSERT_TRUE(saved.existsAsFile());
    const juce::String text = saved.loadFileAsString();
    // The file is a single line without an XML declaration.
    EXPECT_FALSE(text.startsWith("<?xml"));
    EXPECT_FALSE(text.containsChar('\n'));
    const auto document = juce::parseXML(text);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->getTagName(), "Partset");
    EXPECT_EQ(document->getStringAttribute("Name"), "A.B");
    const auto* parameters = document->getChildByName("Parameters");
    ASSERT_NE(parameters, nullptr);
    EXPECT_NEAR(parameters->getDoubleAttribute("Highpass"), 0.42, 1e-6);
    EXPECT_NEAR(parameters->getDoubleAttribute("Lowpass"), 0.66, 1e-6);
    // Only the parameters that belong to the kind are written; any other would be changed as well
    // when the partset is applied.
    EXPECT_FALSE(parameters->hasAttribute("Mix"));

    // Replacing it writes the values of now; the browser lists and applies it.
    core.setParameterNotifyingHost(kHighpass, 0.2f);
    // The callback replaces the file without asking. The question belongs to the validator, which
    // has finished by the time the dialog closes.
    PartsetNameDialogClosedCallback(dialog.get(), folder, tone, core.getPresetManagerModel())
        .dialogClosed(true);
    // Moved away from the saved 0.2, so that selecting the partset below must really read the
    // value from the file.
    core.setParameterNotifyingHost(kHighpass, 0.9f);
    editor->handleCommand(1024, kToneId);
    // Only the extension is removed from the file name: "A.B.xml" is listed as "A.B", not as "A".
    EXPECT_EQ(listed(), juce::StringArray({"Bright", "Dark", "A.B"}));
    select(2);
    EXPECT_NEAR(value(kHighpass), 0.2f, 1e-6f);

    // Cancelled: nothing is written.
    saved.deleteFile();
    PartsetNameDialogClosedCallback(dialog.get(), folder, tone, core.getPresetManagerModel())
        .dialogClosed(false);
    EXPECT_FALSE(saved.exists());
}

TEST_F(PartsetPopupsTest, APartsetThatCannotBeWrittenThrowsTheUsersTextAndKeepsTheOldFile)
{
    auto dialog = GenericNameDialog::create("Mine", nullptr);
    // A file where the kind's folder should be: nothing can be written below it.
    const juce::File blocked = userFolder();
    ASSERT_TRUE(blocked.replaceWithText("in the way"));
    // The exception is caught by hand, since its text matters too: it is what the user will read.
    try
    {
        PartsetNameDialogClosedCallback(dialog.get(), blocked.getFullPathName(), tone,
                                        core.getPresetManagerModel())
            .dialogClosed(true);
        // Reached only if the callback returned normally, which would mean that a failed save went
        // unreported.
        FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Partial preset could not be saved because Velmora cannot "
                                   "write to the specified file.");
    }
    EXPECT_EQ(blocked.loadFileAsString(), "in the way");
}

/// Keeps what is written to JUCE's log while it lives.
class RecordingLogger final : public juce::Logger
{
public:
    // JUCE keeps only a plain pointer to its logger and doesn't own it. The destructor therefore
    // has to clear the pointer, or the next log message would go to a destroyed object.
    RecordingLogger() { juce::Logger::setCurrentLogger(this); }
    ~RecordingLogger() override { juce::Logger::setCurrentLogger(nullptr); }
    // Not copyable, because the destructor of a copy would switch off logging while the original
    // is still in use.
    RecordingLogger(const RecordingLogger&) = delete;
    RecordingLogger& operator=(const RecordingLogger&) = delete;

    juce::StringArray lines;

private:
    void logMessage(const juce::String& message) override { lines.add(message); }
};

TEST_F(PartsetPopupsTest, APartsetSavedOntoAFullDiskOrALockedFolderShowsTheErrorAndKeepsTheOldFile)
{
    const juce::String folder = PartsetPopups::partsetFolder(core, tone);
    auto dialog = GenericNameDialog::create("Mine", nullptr);
    // The same callback serves the first, successful save and both refused ones, so only the state
    // of the disk differs between them.
    const auto callback = std::make_shared<PartsetNameDialogClosedCallback>(
        dialog.get(), folder, tone, core.getPresetManagerModel());
    core.setParameterNotifyingHost(kHighpass, 0.42f);
    callback->dialogClosed(true);
    const juce::File saved = userFolder().getChildFile("Mine.xml");
    juce::MemoryBlock old;
    ASSERT_TRUE(saved.loadFileAsData(old));
    // The file must be larger than the 32-byte limit set below. Otherwise a new file of similar
    // size could fit under it and the save would not fail.
    ASSERT_GT(old.getSize(), 32u);
    // With a new value, a save that got through would produce different bytes from the ones kept
    // in old.
    core.setParameterNotifyingHost(kHighpass, 0.1f);
    ASSERT_TRUE(core.getModifiedFlag()->isSet());

    // Confirmed through the modal machinery, which shows the error as a warning alert (logged
    // without a display); the old file stays whole and alone.
    const auto confirmAndExpectRefused = [&]
    {
        // The logger lives for one attempt only, so its lines hold the messages of this attempt
        // and no others.
        RecordingLogger log;
        auto window = createModalDialogWindow(
            "Save Partial Preset", std::make_unique<juce::Component>(), callback,
            juce::Colour(kDialogBackground), true, kCloseButtonOnly, 1.0);
        // The dismissal is called directly with 1, the result for a confirmed dialog. The callback
        // then throws inside this function, which has to turn the exception into an alert and not
        // let it out.
        onModalDialogDismissed(1, window.get());
        // With a display the alert is a real modal window that would wait for an answer, so it is
        // cancelled there. The text can be compared only where the alert goes to the log.
        if (juce::Desktop::getInstance().isHeadless())
            EXPECT_EQ(log.lines, juce::StringArray("Velmora alert (no display): Partial preset "
                                                   "could not be saved because Velmora cannot "
                                                   "write to the specified file."));
        else
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        test::pumpPending();
    };
    const auto expectKept = [&]
    {
        juce::MemoryBlock now;
        ASSERT_TRUE(saved.loadFileAsData(now));
        EXPECT_EQ(now, old);
        // Exactly one file may remain; a partly written or temporary file left by the failed save
        // would make it two.
        EXPECT_EQ(userFolder().findChildFiles(juce::File::findFiles, false).size(), 1);
        // A refused save must leave the program marked as modified, because nothing was stored.
        EXPECT_TRUE(core.getModifiedFlag()->isSet());
    };

    {
        // The limit is lifted at the end of the block, before expectKept looks at the files under
        // normal conditions.
        const test::ScopedFileSizeLimit full(32);
        confirmAndExpectRefused();
    }
    expectKept();
    {
        const test::ScopedUnwritableFolder locked(userFolder());
        // Some processes, for example those running as root, can write in spite of the folder's
        // mode. The save would then succeed, so the rest of the test is skipped, not failed; the
        // full disk has been checked by then.
        if (!locked.holds())
            GTEST_SKIP() << "neither the folder's mode nor the immutable flag stops this process "
                            "from making files here";
        confirmAndExpectRefused();
    }
    // Checked again after the second refusal: the same bytes, still one file, and the flag still
    // set.
    expectKept();
}

} // namespace
} // namespace velmora
