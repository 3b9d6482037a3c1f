// Loads and saves that do what the user asked, by hand in a real window: the MIDI program change
// table set in its editor outlives a save and a load manager closed with nothing chosen; a
// preset chosen in the manager brings the list it carries; a cancelled audition tells the host
// every value it puts back; and a typed name that ends in ".xml" is asked about before its file
// is replaced.

#include "base/xml/xml_text.h"
#include "core/library/file_system.h"
#include "core/library/state_block.h"
#include "editor/presets/midi_programs_list_box.h"
#include "tests/window/preset_manager_window.h"

namespace velmora
{
namespace
{

constexpr int kMix = 5;

/// What the host has heard of each parameter: how often, and the last value.
class HostView final : public juce::AudioProcessorParameter::Listener
{
public:
    explicit HostView(PluginCore& core) : core_(core)
    {
        for (auto* parameter : core_.getParameters())
            parameter->addListener(this);
    }
    ~HostView() override
    {
        for (auto* parameter : core_.getParameters())
            parameter->removeListener(this);
    }
    HostView(const HostView&) = delete;
    HostView& operator=(const HostView&) = delete;

    void parameterValueChanged(int index, float value) override
    {
        ++told[static_cast<std::size_t>(index)];
        heard[static_cast<std::size_t>(index)] = value;
    }
    void parameterGestureChanged(int, bool) override {}

    std::array<int, 7> told{};
    std::array<float, 7> heard{};

private:
    PluginCore& core_;
};

class ProgramLoadsWindow : public test::PresetManagerWindow
{
protected:
    juce::File presets() const
    {
        return juce::File(core->getFileSystem()->getLibraryFolder("Presets"));
    }

    /// A user preset as the product writes it, with `mix`, carrying the current table when
    /// `withList` is set.
    juce::String writePreset(const juce::String& name, float mix, bool withList = false)
    {
        const float before = value(kMix);
        core->setParameterNotifyingHost(kMix, mix);
        auto document = model().writeProgramXml(withList);
        core->setParameterNotifyingHost(kMix, before);
        document->setAttribute("Name", name);
        EXPECT_TRUE(
            presets().getChildFile(name + ".xml").replaceWithText(toDocumentText(*document)));
        return "[User]/" + name + ".xml";
    }

    /// Opens "Edit MIDI Program Change List..." from the header's MIDI menu.
    PresetManagerComponent* openMidiPrograms()
    {
        clickOn(*editor->getHeader().midiButton);
        if (!chooseMenuItem("Edit MIDI Program Change List...\n"))
            return nullptr;
        auto* m = waitForManager();
        EXPECT_TRUE(m != nullptr && m->getMode() == PresetManagerMode::editMidiPrograms);
        return m;
    }

    bool stateCarriesList()
    {
        juce::MemoryBlock state;
        core->getStateInformation(state);
        const auto stored = readXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
        return stored != nullptr && stored->getChildByName("MIDIProgramChangeList") != nullptr;
    }
};

TEST_F(ProgramLoadsWindow, TheMidiTableOutlivesASaveAndALoadClosedWithNothingChosen)
{
    const juce::String first = writePreset("First", 0.2f);
    openEditor();

    // The MIDI menu's list editor: "First" on program 1 with ">>", then OK.
    auto* midi = openMidiPrograms();
    ASSERT_NE(midi, nullptr);
    ASSERT_TRUE(clickTreeItem(*midi, "[User]"));
    ASSERT_TRUE(clickRow(*midi, "First"));
    auto* programs = midi->getMidiProgramsList();
    ASSERT_NE(programs, nullptr);
    click(onScreen(*programs, programs->getRowPosition(0, true).getCentre()));
    auto* assign = test::findButton(midi, ">>");
    ASSERT_NE(assign, nullptr);
    clickOn(*assign);
    ASSERT_TRUE(test::loopUntil([&] { return programs->getTable().get(0).id == first; }));
    clickOn(midi->getOkButton());
    ASSERT_TRUE(waitForManagerClosed());
    ASSERT_EQ(model().getMidiProgramTable().get(0).id, first);

    // Ctrl+S: saved under a new name.
    key("ctrl+s");
    auto* save = waitForManager();
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(typeIntoRow(*save, 0, "Renamed"));
    clickOn(save->getOkButton());
    ASSERT_TRUE(waitForManagerClosed());
    ASSERT_TRUE(test::loopUntil([&] { return programState().name == "Renamed"; }));
    EXPECT_TRUE(presets().getChildFile("Renamed.xml").loadFileAsString().contains(first));

    // Ctrl+O and OK without choosing anything.
    key("ctrl+o");
    auto* load = waitForManager();
    ASSERT_NE(load, nullptr);
    clickOn(load->getOkButton());
    ASSERT_TRUE(waitForManagerClosed());

    EXPECT_EQ(model().getMidiProgramTable().get(0).id, first);
    EXPECT_TRUE(stateCarriesList());
    // The list editor shows it, and program 1 plays it.
    auto* again = openMidiPrograms();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->getMidiProgramsList(), nullptr);
    EXPECT_EQ(again->getMidiProgramsList()->getTable().get(0).name, "First");
    clickOn(again->getCancelButton());
    ASSERT_TRUE(waitForManagerClosed());
    EXPECT_TRUE(playProgramChange(0, "First"));
}

TEST_F(ProgramLoadsWindow, APresetChosenInTheManagerBringsTheListItCarries)
{
    const juce::String first = writePreset("First", 0.2f);
    MidiProgramTable own;
    own.set(3, {"First", first});
    model().setMidiProgramTable(own);
    const juce::String carrier = writePreset("Carrier", 0.7f, true);
    MidiProgramTable users;
    users.set(8, {"Mine", "[Fact]/4"});
    openEditor();

    for (const bool returnKey : {false, true})
    {
        SCOPED_TRACE(returnKey ? "Return" : "OK");
        ASSERT_TRUE(core->loadPreset(first, false));
        model().setMidiProgramTable(users);
        key("ctrl+o");
        auto* m = waitForManager();
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(clickTreeItem(*m, "[User]"));
        ASSERT_TRUE(clickRow(*m, "Carrier"));
        ASSERT_TRUE(test::loopUntil([&] { return programState().presetId == carrier; }));
        EXPECT_EQ(model().getMidiProgramTable(), users) << "heard, not yet chosen";
        if (returnKey)
            key("Return"); // in the result list, which has the keyboard since the click
        else
            clickOn(m->getOkButton());
        ASSERT_TRUE(waitForManagerClosed());
        EXPECT_EQ(model().getMidiProgramTable(), own);
        EXPECT_TRUE(playProgramChange(3, "First"));
    }
}

TEST_F(ProgramLoadsWindow, ACancelledAuditionTellsTheHostEveryValueItPutsBack)
{
    openEditor();
    ASSERT_TRUE(core->loadPreset("[Fact]/3", false));
    drag(knobCentre(0), {0, -40});
    drag(knobCentre(5), {0, 30});
    ASSERT_TRUE(test::loopUntil([&] { return undoSteps() == 2; }));
    const auto before = programState();

    clickOn(*editor->getHeader().programName);
    auto* m = waitForManager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(clickTreeItem(*m, "[Fact]"));
    const auto& results = m->getFoundPresetsList().getResults();
    ASSERT_GE(results.size(), 9u);
    for (const std::size_t row : {5u, 8u})
    {
        const auto name = results[row].name;
        ASSERT_TRUE(clickRow(*m, name));
        ASSERT_TRUE(test::loopUntil([&] { return programState().name == name; }));
    }
    ASSERT_NE(programState().values, before.values);

    const HostView host(*core);
    clickOn(m->getCancelButton());
    ASSERT_TRUE(waitForManagerClosed());
    ASSERT_TRUE(test::loopUntil([&] { return programState() == before; }));
    for (std::size_t i = 0; i < before.values.size(); ++i)
    {
        EXPECT_GE(host.told[i], 1) << i;
        EXPECT_FLOAT_EQ(host.heard[i], before.values[i]) << i;
    }
}

TEST_F(ProgramLoadsWindow, ATypedExtensionIsAskedAboutAndTheSavedIdNamesTheWrittenFile)
{
    writePreset("Foo", 0.2f);
    const juce::File foo = presets().getChildFile("Foo.xml");
    const juce::String old = foo.loadFileAsString();
    openEditor();
    drag(knobCentre(kMix), {0, -40});
    ASSERT_TRUE(test::loopUntil([&] { return core->getModifiedFlag()->isSet(); }));

    key("ctrl+s");
    auto* m = waitForManager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(typeIntoRow(*m, 0, "Foo.xml"));
    clickOn(m->getOkButton());
    EXPECT_EQ(answerAlert("No"), "The specified file already exists. Do you want to replace it?");
    EXPECT_EQ(manager(), m) << "the manager stays";
    EXPECT_EQ(foo.loadFileAsString(), old);
    clickOn(m->getOkButton());
    EXPECT_EQ(answerAlert("Yes"), "The specified file already exists. Do you want to replace it?");
    ASSERT_TRUE(waitForManagerClosed());
    EXPECT_NE(foo.loadFileAsString(), old);
    EXPECT_EQ(programState().presetId, "[User]/Foo.xml");
    EXPECT_FALSE(presets().getChildFile("Foo.xml.xml").exists());

    // Another ending is no extension: ".xml" follows it, and the id names that file.
    key("ctrl+s");
    m = waitForManager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(typeIntoRow(*m, 0, "Foo.XML"));
    clickOn(m->getOkButton());
    ASSERT_TRUE(waitForManagerClosed());
    const auto saved = programState();
    EXPECT_EQ(saved.presetId, "[User]/Foo.XML.xml");
    EXPECT_TRUE(juce::File(core->getFileSystem()->getFolderForId(saved.presetId)).existsAsFile());
    EXPECT_EQ(foo.loadFileAsString().contains("Foo.XML"), false);
    // Found again under that id.
    key("ctrl+o");
    m = waitForManager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(clickTreeItem(*m, "[User]"));
    ASSERT_TRUE(test::loopUntil([&] { return rowOf(*m, "Foo.XML") >= 0; }));
    EXPECT_EQ(
        m->getFoundPresetsList().getResults()[static_cast<std::size_t>(rowOf(*m, "Foo.XML"))].id,
        saved.presetId);
    clickOn(m->getCancelButton());
    ASSERT_TRUE(waitForManagerClosed());
}

} // namespace
} // namespace velmora
