// The preset manager on a real processor and editor, off-screen, with real preset files in a
// temporary home: opening, the save flow, and what commit and cancel leave of the program.

#include "core/library/file_system.h"
#include "core/library/state_block.h"
#include "core/plugin_core.h"
#include "core/presets/modified_flag.h"
#include "core/presets/preset_manager_model.h"
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "editor/presets/preset_manager_component.h"
#include "editor/presets/preset_tree_view_item.h"
#include "editor/ui_editor.h"
#include "tests/support/temporary_home.h"
#include "tests/ui/message_loop.h"
#include "ui/views/header_component.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velmora
{
namespace
{

constexpr int kMix = 5;

class PresetManagerTest : public ::testing::Test
{
protected:
    PresetManagerTest()
    {
        core.setPlayConfigDetails(2, 2, 48000.0, 512);
        core.prepareToPlay(48000.0, 512);
        editor.reset(dynamic_cast<UIEditor*>(core.createEditorIfNeeded()));
    }

    void TearDown() override
    {
        editor.reset();
        test::pumpPending();
    }

    PresetManagerModel& model() { return *core.getPresetManagerModel(); }

    /// A user preset holding the current program with `mix`, under `name`.
    juce::String writePreset(const juce::String& name, float mix)
    {
        core.setParameterNotifyingHost(kMix, mix);
        core.savePreset("[User]/" + name, model().getProgramXmlText(false), name, "Ann", "", "");
        return "[User]/" + name + ".xml";
    }

    /// A manager of its own, as the editor builds it, on the current program.
    std::unique_ptr<PresetManagerComponent> makeManager(PresetManagerMode mode,
                                                        const juce::String& lastBrowsedId = {},
                                                        const juce::String& currentId = {})
    {
        PresetManagerComponent::Setup setup;
        setup.mode = mode;
        setup.modal = true;
        setup.programXml = model().getProgramXmlText(true);
        setup.presetLoader = &core;
        setup.presetFileWriter = core.getPresetFileWriter();
        setup.factoryBank = core.getFactoryBank();
        setup.fileSystem = core.getFileSystem();
        setup.currentPresetId =
            currentId.isNotEmpty() ? currentId : model().getPresetAttributes().getPresetId();
        setup.lastBrowsedId = lastBrowsedId;
        setup.midiTable = model().getMidiProgramTable();
        setup.settings = core.getSettings();
        auto manager = std::make_unique<PresetManagerComponent>(std::move(setup));
        manager->setSize(PresetManagerComponent::kModalWidth, PresetManagerComponent::kModalHeight);
        return manager;
    }

    juce::File userFile(const juce::String& name)
    {
        return juce::File(core.getFileSystem()->getFolderForId("[User]/" + name) + ".xml");
    }

    struct Saved final : PresetSavedCallback
    {
        explicit Saved(int& count) : count_(count) {}
        void presetSaved() override { ++count_; }
        int& count_;
    };

    test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    PluginCore core{nullptr,
                    [](PluginCore& c) -> juce::AudioProcessorEditor* { return new UIEditor(&c); }};
    std::unique_ptr<UIEditor> editor;
};

TEST_F(PresetManagerTest, LoadOpensModelessOverTheBodyAndCancelPutsTheProgramBack)
{
    const juce::String first = writePreset("First", 0.2f);
    const juce::String second = writePreset("Second", 0.7f);
    ASSERT_TRUE(core.loadPreset(first, false));
    core.setParameterNotifyingHost(kMix, 0.4f); // edited: modified
    model().setCompareSnapshot("<Snapshot/>");
    const auto before = core.takeProgramSnapshot();
    ASSERT_TRUE(before.modified);

    EXPECT_TRUE(editor->handleCommand(1021, 0));
    auto* manager = editor->getPresetManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getParentComponent(), editor->getBody());
    EXPECT_EQ(manager->getBounds(), editor->getBody()->getLocalBounds());
    EXPECT_FALSE(editor->getHeader().panel->isVisible());
    EXPECT_NE(manager->getSearch(), nullptr);
    EXPECT_EQ(manager->getOkButton().getBounds(), juce::Rectangle<int>(600 - 119, 270, 52, 23));

    // Auditioning two presets changes the program ...
    ASSERT_TRUE(core.loadPreset(second, false));
    ASSERT_TRUE(core.loadPreset(first, false));
    EXPECT_FLOAT_EQ(core.getValue(kMix), 0.2f);

    // ... Cancel brings it back as it was, modified flag and A/B snapshot included.
    manager->getCancelButton().triggerClick();
    test::pumpPending();
    EXPECT_EQ(editor->getPresetManager(), nullptr);
    EXPECT_TRUE(editor->getHeader().panel->isVisible());
    EXPECT_FLOAT_EQ(core.getValue(kMix), 0.4f);
    const auto after = core.takeProgramSnapshot();
    EXPECT_EQ(after.programXml, before.programXml);
    EXPECT_EQ(after.loadedProgramXml, before.loadedProgramXml);
    EXPECT_EQ(after.compareSnapshot, "<Snapshot/>");
    EXPECT_EQ(after.presetId, first);
    EXPECT_TRUE(after.modified);
}

TEST_F(PresetManagerTest, OkOfALoadKeepsTheProgramAndTheUsersMidiTable)
{
    const juce::String first = writePreset("First", 0.2f);
    const juce::String second = writePreset("Second", 0.7f);
    MidiProgramTable table;
    table.set(3, {"First", first});
    model().setMidiProgramTable(table);
    model().setCompareSnapshot("<Snapshot/>");

    EXPECT_TRUE(editor->handleCommand(1021, 0));
    auto* manager = editor->getPresetManager();
    ASSERT_NE(manager, nullptr);
    // The list shows the current (factory) preset; picking another one auditions it.
    EXPECT_EQ(manager->getSelectedPresetId(), model().getPresetAttributes().getPresetId());
    manager->getFoundPresetsList().listFolder("[User]");
    test::pumpUntil([&] { return manager->getFoundPresetsList().getResults().size() == 2; });
    manager->getFoundPresetsList().selectPresetById(second);
    EXPECT_EQ(manager->getSelectedPresetId(), second);
    EXPECT_FLOAT_EQ(core.getValue(kMix), 0.7f);
    core.setParameterNotifyingHost(kMix, 0.1f);
    manager->getOkButton().triggerClick(); // loads the shown preset once more, with its list
    test::pumpPending();
    EXPECT_EQ(editor->getPresetManager(), nullptr);
    EXPECT_FLOAT_EQ(core.getValue(kMix), 0.7f);
    EXPECT_EQ(model().getPresetAttributes().getPresetId(), second);
    EXPECT_EQ(model().getCompareSnapshot(), "");
    EXPECT_EQ(model().getMidiProgramTable().get(3).id, first);
}

// The MIDI program change table is the user's: edited in the MIDI manager, written into the
// preset the program is then saved as, and kept by a load manager closed with OK without a
// choice; each of these once and all in a row.
TEST_F(PresetManagerTest, TheUsersMidiTableOutlivesASaveAndALoadWithNothingChosen)
{
    const juce::String first = writePreset("First", 0.2f);
    ASSERT_TRUE(core.loadPreset(first, true));

    // "Edit MIDI Program Change List...": First on program 1, then OK.
    EXPECT_TRUE(editor->handleCommand(1023, 0));
    auto* midi = editor->getPresetManager();
    ASSERT_NE(midi, nullptr);
    midi->assignPresetToSelectedProgram("First", first);
    midi->getOkButton().triggerClick();
    test::pumpPending();
    ASSERT_EQ(model().getMidiProgramTable().get(0).id, first);

    // Saved under a new name (the save manager is modal: without a display it is driven here).
    EXPECT_TRUE(editor->handleCommand(1022, 0));
    test::pumpPending();
    auto save = makeManager(PresetManagerMode::save);
    save->setPropertyText(0, "Renamed");
    int saved = 0;
    save->saveCurrentAsPreset(std::make_unique<Saved>(saved));
    ASSERT_EQ(saved, 1);
    editor->finishPresetManager(*save, true);
    const auto written = juce::parseXML(userFile("Renamed").loadFileAsString());
    ASSERT_NE(written, nullptr);
    EXPECT_NE(written->getChildByName("MIDIProgramChangeList"), nullptr);
    EXPECT_EQ(model().getMidiProgramTable().get(0).id, first);

    // Ctrl+O and OK without choosing anything.
    EXPECT_TRUE(editor->handleCommand(1021, 0));
    ASSERT_NE(editor->getPresetManager(), nullptr);
    editor->getPresetManager()->getOkButton().triggerClick();
    test::pumpPending();
    EXPECT_EQ(editor->getPresetManager(), nullptr);
    EXPECT_EQ(model().getMidiProgramTable().get(0).id, first);
    juce::MemoryBlock state;
    core.getStateInformation(state);
    const auto stored = readXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored->getChildByName("MIDIProgramChangeList"), nullptr);
}

// A preset that carries its own list, chosen in the load manager: the audition leaves the table
// alone, and whatever keeps the choice (OK, or the editor's Return key) brings the list in;
// Cancel keeps the user's table, and so does an OK with nothing chosen, even on that preset.
TEST_F(PresetManagerTest, APresetChosenInTheManagerBringsItsOwnMidiList)
{
    const juce::String first = writePreset("First", 0.2f);
    MidiProgramTable own;
    own.set(9, {"First", first});
    model().setMidiProgramTable(own);
    core.setParameterNotifyingHost(kMix, 0.6f);
    core.savePreset("[User]/Carrier", model().getProgramXmlText(true), "Carrier", "", "", "");
    const juce::String carrier = "[User]/Carrier.xml";
    MidiProgramTable users;
    users.set(2, {"Mine", "[Fact]/4"});

    struct Case
    {
        const char* name;
        juce::String playing;
        bool chosen;
        std::function<void(EditorBase&, PresetManagerComponent&)> close;
        bool listKept;
    };
    const auto ok = [](EditorBase&, PresetManagerComponent& m) { m.getOkButton().triggerClick(); };
    const Case cases[] = {
        {"OK", first, true, ok, true},
        {"Return", first, true,
         [](EditorBase& e, PresetManagerComponent&) { e.closePopups(0, true); }, true},
        {"Cancel", first, true,
         [](EditorBase&, PresetManagerComponent& m) { m.getCancelButton().triggerClick(); }, false},
        {"OK on the playing carrier, nothing chosen", carrier, false, ok, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(core.loadPreset(c.playing, true));
        model().setMidiProgramTable(users);
        core.lastBrowsedId = "[User]";

        EXPECT_TRUE(editor->handleCommand(1021, 0));
        auto* manager = editor->getPresetManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->getSelectedPresetId(), c.playing);
        if (c.chosen)
        {
            manager->getFoundPresetsList().selectPresetById(carrier);
            ASSERT_EQ(model().getPresetAttributes().getPresetId(), carrier);
            EXPECT_EQ(model().getMidiProgramTable(), users) << "the audition read the list";
        }
        c.close(*editor, *manager);
        test::pumpPending();
        ASSERT_EQ(editor->getPresetManager(), nullptr);
        EXPECT_EQ(model().getMidiProgramTable(), c.listKept ? own : users);
        EXPECT_TRUE(model().isMidiProgramChangeEnabled());
    }
}

TEST_F(PresetManagerTest, HostStateWhileOpenClosesTheManagerRestoringNothing)
{
    const juce::String first = writePreset("First", 0.2f);
    const juce::String second = writePreset("Second", 0.7f);
    ASSERT_TRUE(core.loadPreset(first, false));
    EXPECT_TRUE(editor->handleCommand(1021, 0));
    ASSERT_TRUE(core.loadPreset(second, false)); // stands for the host's state
    editor->discardPopups();
    EXPECT_EQ(editor->getPresetManager(), nullptr);
    EXPECT_FLOAT_EQ(core.getValue(kMix), 0.7f);
    EXPECT_EQ(model().getPresetAttributes().getPresetId(), second);
}

// The host's thread may apply its state just before the user's Cancel, with the message that
// closes the popups still on its way: the cancel keeps the host's program.
TEST_F(PresetManagerTest, ACancelRightAfterAHostStateKeepsTheHostsProgram)
{
    const juce::String first = writePreset("First", 0.2f);
    const juce::String second = writePreset("Second", 0.7f);
    ASSERT_TRUE(core.loadPreset(second, false));
    juce::MemoryBlock state;
    core.getStateInformation(state);
    ASSERT_TRUE(core.loadPreset(first, false));

    EXPECT_TRUE(editor->handleCommand(1021, 0));
    ASSERT_NE(editor->getPresetManager(), nullptr);
    ASSERT_TRUE(core.loadPreset(second, false)); // an audition
    ASSERT_TRUE(core.loadPreset(first, false));
    core.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    editor->closePopups(1, false); // Cancel
    test::pumpPending();
    EXPECT_EQ(editor->getPresetManager(), nullptr);
    EXPECT_FLOAT_EQ(core.getValue(kMix), 0.7f);
    EXPECT_EQ(model().getPresetAttributes().getName(), "Second");
    EXPECT_EQ(model().getPresetAttributes().getPresetId(), "[Host]");
    EXPECT_FALSE(core.isSuspended());
}

// The same for an OK: the MIDI program change list that the manager opened on belongs to a
// program the host has replaced, and the host's list stays.
TEST_F(PresetManagerTest, AnOkRightAfterAHostStateKeepsTheHostsMidiTable)
{
    const juce::String first = writePreset("First", 0.2f);
    juce::MemoryBlock state; // no list: the state empties the table
    core.getStateInformation(state);
    MidiProgramTable table;
    table.set(3, {"First", first});
    model().setMidiProgramTable(table);

    EXPECT_TRUE(editor->handleCommand(1023, 0));
    ASSERT_NE(editor->getPresetManager(), nullptr);
    core.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    editor->closePopups(1, true); // OK
    test::pumpPending();
    EXPECT_EQ(editor->getPresetManager(), nullptr);
    EXPECT_TRUE(model().getMidiProgramTable().get(3).id.isEmpty());
    EXPECT_FALSE(model().isMidiProgramChangeEnabled());
}

TEST_F(PresetManagerTest, OpeningReadsTheFavouritesAnotherInstanceStoredAndKeepsThem)
{
    auto* own = dynamic_cast<SettingsFile*>(core.getSettings());
    ASSERT_NE(own, nullptr);
    {
        SettingsFile other(own->getFile(), -1);
        settings::setFavourites(&other, LockedStringList(juce::StringArray{"[Fact]/1"}));
        ASSERT_TRUE(other.save());
    }
    EXPECT_TRUE(editor->handleCommand(1021, 0));
    ASSERT_NE(editor->getPresetManager(), nullptr);
    EXPECT_TRUE(editor->getPresetManager()->getFavourites().contains("[Fact]/1"));
    editor->getPresetManager()->getCancelButton().triggerClick();
    test::pumpPending();
    EXPECT_TRUE(settings::getFavourites(own).contains("[Fact]/1"));
}

TEST_F(PresetManagerTest, SaveChecksTheNameAndWritesIntoTheSelectedUserFolder)
{
    core.setParameterNotifyingHost(kMix, 0.3f);
    auto manager = makeManager(PresetManagerMode::save);
    EXPECT_EQ(manager->getSearch(), nullptr);
    EXPECT_EQ(manager->getSelectedFolderId(), "[User]");
    EXPECT_TRUE(manager->getOkButton().isEnabled());
    int saved = 0;

    struct Case
    {
        const char* name;
        bool accepted;
        const char* file;
    };
    for (const Case& c :
         {Case{"", false, ""}, Case{"A/B", false, "A"}, Case{".hidden", false, ".hidden"},
          Case{"A.B", true, "A.B"}, Case{"  ", true, "  "}})
    {
        SCOPED_TRACE(c.name);
        const int before = saved;
        manager->setPropertyText(0, c.name);
        manager->saveCurrentAsPreset(std::make_unique<Saved>(saved));
        test::pumpPending(); // answers the alerts (no display)
        EXPECT_EQ(saved, before + (c.accepted ? 1 : 0));
        if (c.accepted)
        {
            EXPECT_TRUE(userFile(c.file).existsAsFile());
            EXPECT_EQ(manager->getSavedPresetId(), juce::String("[User]/") + c.file + ".xml");
        }
        else if (juce::String(c.file).isNotEmpty())
        {
            EXPECT_FALSE(userFile(c.file).exists());
        }
    }

    // An existing file is replaced only after "Yes"; without a display the question is
    // answered "No", and the file stays as it was.
    const juce::String text = userFile("A.B").loadFileAsString();
    manager->setPropertyText(0, "A.B");
    manager->setPropertyText(1, "Someone Else");
    manager->saveCurrentAsPreset(std::make_unique<Saved>(saved));
    test::pumpPending();
    EXPECT_EQ(saved, 2);
    EXPECT_EQ(userFile("A.B").loadFileAsString(), text);

    // Into the selected subfolder; with nothing selected nothing happens at all.
    ASSERT_TRUE(userFile("Sub/x").getParentDirectory().createDirectory());
    manager->getTree().getRoot().reopen();
    manager->getTree().selectId("[User]/Sub");
    EXPECT_EQ(manager->getSelectedFolderId(), "[User]/Sub");
    EXPECT_TRUE(manager->getOkButton().isEnabled());
    manager->setPropertyText(0, "Deep");
    manager->saveCurrentAsPreset(std::make_unique<Saved>(saved));
    EXPECT_EQ(saved, 3);
    EXPECT_TRUE(userFile("Sub/Deep").existsAsFile());
    manager->getTree().clearSelectedItems();
    manager->setPropertyText(0, "Nowhere");
    manager->saveCurrentAsPreset(std::make_unique<Saved>(saved));
    EXPECT_EQ(saved, 3);
    EXPECT_EQ(manager->getSavedPresetId(), "[User]/Sub/Deep.xml");
}

// A typed name ending in ".xml" names the file it ends with: the question comes before that
// file is replaced. Any other ending gets ".xml", and the id is that of the file written.
TEST_F(PresetManagerTest, ATypedExtensionIsAskedAboutAndTheIdIsTheWrittenFilesId)
{
    const juce::String foo = writePreset("Foo", 0.2f);
    const juce::String before = userFile("Foo").loadFileAsString();
    core.setParameterNotifyingHost(kMix, 0.9f);
    auto manager = makeManager(PresetManagerMode::save);
    int saved = 0;

    // Without a display the question is answered "No": nothing is written.
    manager->setPropertyText(0, "Foo.xml");
    manager->saveCurrentAsPreset(std::make_unique<Saved>(saved));
    test::pumpPending();
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(userFile("Foo").loadFileAsString(), before);

    for (const juce::String typed : {"Bar.xml", "Foo.XML", "Bar.xml.bak"})
    {
        SCOPED_TRACE(typed);
        const int count = saved;
        manager->setPropertyText(0, typed);
        manager->saveCurrentAsPreset(std::make_unique<Saved>(saved));
        test::pumpPending();
        ASSERT_EQ(saved, count + 1);
        const juce::String id = manager->getSavedPresetId();
        EXPECT_TRUE(id.endsWith(".xml"));
        EXPECT_TRUE(juce::File(core.getFileSystem()->getFolderForId(id)).existsAsFile());
        ASSERT_TRUE(core.loadPreset(foo, false));
        ASSERT_TRUE(core.loadPreset(id, false));
        EXPECT_EQ(model().getPresetAttributes().getName(), typed);
    }
    EXPECT_EQ(userFile("Foo").loadFileAsString(), before);
}

TEST_F(PresetManagerTest, SaveOpensOnAUserFolderWhereverTheLastManagerWas)
{
    ASSERT_TRUE(userFile("Sub/x").getParentDirectory().createDirectory());
    struct Case
    {
        PresetManagerMode mode;
        const char* lastBrowsed;
        const char* current;
        const char* selected;
    };
    for (const Case& c : {Case{PresetManagerMode::save, "[Fact]", "[Fact]/1", "[User]"},
                          Case{PresetManagerMode::save, "[Fvrt]", "[User]/Sub/x.xml", "[User]/Sub"},
                          Case{PresetManagerMode::save, "[Ctgr]/Pads", "[Fact]/1", "[User]"},
                          Case{PresetManagerMode::save, "[User]/Sub", "[Fact]/1", "[User]/Sub"},
                          Case{PresetManagerMode::load, "[Fact]", "[Fact]/1", "[Fact]"},
                          Case{PresetManagerMode::load, "", "[Fact]/1", "[Fact]"}})
    {
        SCOPED_TRACE(juce::String(c.lastBrowsed) + " " + c.current);
        EXPECT_EQ(makeManager(c.mode, c.lastBrowsed, c.current)->getSelectedFolderId(), c.selected);
    }
}

TEST_F(PresetManagerTest, ClosingASaveWithCommitNamesTheProgramAfterTheWrittenPreset)
{
    EXPECT_TRUE(editor->handleCommand(1022, 0)); // always modal; no display answers Cancel
    test::pumpPending();
    EXPECT_EQ(editor->getPresetManager(), nullptr);
    model().setCompareSnapshot("<Snapshot/>");

    auto manager = makeManager(PresetManagerMode::save);
    manager->setPropertyText(0, "Written");
    manager->setPropertyText(1, "Bea");
    int saved = 0;
    manager->saveCurrentAsPreset(std::make_unique<Saved>(saved));
    ASSERT_EQ(saved, 1);
    editor->finishPresetManager(*manager, true);

    auto& attributes = model().getPresetAttributes();
    EXPECT_EQ(attributes.getName(), "Written");
    EXPECT_EQ(attributes.getPresetId(), "[User]/Written.xml");
    EXPECT_EQ(model().getCompareSnapshot(), "");
    EXPECT_EQ(core.lastBrowsedId, "[User]");
    EXPECT_EQ(settings::getAuthor(core.getSettings()), "Bea");
    // A/B compares with the file as written, with its new name and author.
    const auto loaded = juce::parseXML(model().getLoadedProgramXml());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getStringAttribute("Name"), "Written");
    EXPECT_EQ(loaded->getStringAttribute("Author"), "Bea");
}

TEST_F(PresetManagerTest, MidiProgramsTakeSelectedPresetsInRowOrderUpToTheLastRow)
{
    for (int i = 0; i < 5; ++i)
        writePreset("P" + juce::String(i), 0.1f * static_cast<float>(i));
    auto manager = makeManager(PresetManagerMode::editMidiPrograms);
    EXPECT_EQ(manager->getTab(), 1);
    auto& list = manager->getFoundPresetsList();
    list.listFolder("[User]");
    ASSERT_EQ(list.getResults().size(), 5u);
    list.getListBox().selectRangeOfRows(0, 4);
    auto* programs = manager->getMidiProgramsList();
    ASSERT_NE(programs, nullptr);
    programs->selectRow(125);
    manager->assignPresetToProgram(programs->getSelectedRow());
    const auto table = manager->getMidiProgramTable();
    EXPECT_EQ(table.get(125).id, list.getResults()[0].id);
    EXPECT_EQ(table.get(127).id, list.getResults()[2].id);
    EXPECT_EQ(programs->getSelectedRow(), 127);

    manager->clearProgramList();
    for (int row = 0; row < MidiProgramTable::kSize; ++row)
        EXPECT_TRUE(manager->getMidiProgramTable().get(row).id.isEmpty());
    EXPECT_EQ(programs->getSelectedRow(), 0);
}

} // namespace
} // namespace velmora
