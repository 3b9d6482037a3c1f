// The preset library model on the product's parameter store and real files in a scratch home:
// every way a program is loaded, with what each leaves of the program, the MIDI program change
// table, the modified flag and the loaded copy; A/B and the reset.
#include "core/presets/preset_manager_model.h"

#include "base/xml/xml_text.h"
#include "core/library/file_system.h"
#include "core/library/preset_file_writer.h"
#include "core/presets/cached_xml_document.h"
#include "core/undo/undo_history.h"
#include "program_document_fixture.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::presets_test
{
namespace
{

/// A program document as the product writes it, with the given name and "Mix" (the other
/// values at their defaults), and a MIDI list naming `listed` on program 3 when it is not empty.
juce::String programText(const juce::String& name, float mix, const juce::String& listed = {})
{
    // Name and Mix are left out here and added below, the only two values that vary between the
    // test programs.
    auto program = parseXml(R"(<Program Version="1" Application="Velmora" Author="" Notes="" )"
                            R"(Tags=""><Parameters Highpass="0" Lowpass="1" Voices="0" )"
                            R"(Detune="0.15" Stereo="0.5" Volume="0.8695"/></Program>)");
    program->setAttribute("Name", name);
    program->getChildByName("Parameters")->setAttribute("Mix", juce::String(mix));
    // A program without a list has no list element at all, which is a different case from one that
    // carries an empty list.
    if (listed.isNotEmpty())
    {
        MidiProgramTable table;
        table.set(3, {"Listed", listed});
        // The program element takes ownership of the child, hence the release.
        program->addChildElement(createMidiProgramChangeList(table).release());
    }
    return toDocumentText(*program);
}

class PresetManagerModelTest : public ProgramDocumentFixture
{
protected:
    PresetManagerModelTest()
    {
        // Factory programs are counted from 1, so "[Fact]/2" is F2 with Mix 0.12. The model
        // already exists at this point, so it is reset once the factory text and files are in
        // place, and the calls this makes are forgotten.
        factory.setText("<Bank>" + programText("F1", 0.11f) + programText("F2", 0.12f) + "</Bank>");
        writeLibrary();
        model.resetToDefault();
        changer.calls.clear();
    }

    // Each program has a Mix value of its own, so the value alone tells which one was loaded. Also
    // called before each load case, to restore files that an earlier case deleted.
    void writeLibrary()
    {
        write("A.xml", programText("A", 0.2f));
        write("Listed.xml", programText("Listed", 0.4f, "[User]/A.xml"));
        write("bank.xml", "<Bank>" + programText("B1", 0.6f) + programText("B2", 0.7f) + "</Bank>");
    }

    void write(const juce::String& name, const juce::String& text)
    {
        // On failure this leaves only this function and marks the test as failed; the caller goes
        // on.
        ASSERT_TRUE(presets.getChildFile(name).replaceWithText(text));
    }

    juce::String presetId() const
    {
        // The attributes are reached through a non-const function. The cast is used for reading
        // only.
        return const_cast<PresetManagerModel&>(model).getPresetAttributes().getPresetId();
    }
    float mix() const { return store.getValue(P::kMix); }
    // Program 3 is the one the test documents fill in their lists, so it shows whose list the
    // table holds.
    juce::String listed() const { return model.getMidiProgramTable().get(3).id; }

    // Comes before the file system and the presets folder, so that it is set up before either is
    // looked up and is removed after them.
    test::TemporaryHome home;
    filesystem::FileSystemImpl fileSystem{""};
    juce::File presets{fileSystem.getLibraryFolder(filesystem::presetsFolderName)};
    PresetFileWriter reader;
    CachedXmlDocument factory;
    UndoHistory undo{modified, changer, store};
    // Declared last because it is built from the members above and from those of the base fixture,
    // and must be destroyed before them.
    PresetManagerModel model{{nullptr,
                              modified,
                              store,
                              changer,
                              undo,
                              fileSystem,
                              reader,
                              factory,
                              extensions,
                              1,
                              &alerts,
                              {}}};
};

TEST_F(PresetManagerModelTest, EveryLoadSaysWhatItDidAndLeavesTheTableTheUsersUnlessAsked)
{
    // The id "[Fact]/2" appears in none of the lists the cases carry, so finding it afterwards
    // means the user's table was left alone.
    const MidiProgramTable users = []
    {
        MidiProgramTable table;
        table.set(3, {"Mine", "[Fact]/2"});
        return table;
    }();
    struct Case
    {
        const char* name;
        /// What happened before: the program that plays and what was done to it.
        std::function<void()> before;
        // Runs after `before`, and it is the only step whose result and calls are checked.
        std::function<LoadResult(PresetManagerModel&)> load;
        LoadResult result;
        const char* presetId;
        float mix;
        /// The table's program 3 afterwards.
        const char* listed;
        // Whether the load set parameter values, seen from the calls the changer recorded. True
        // exactly for the applied cases.
        bool valuesSet;
    };
    // Loads A without asking for its list, so the user's table is still in place when the case
    // itself starts.
    const auto none = [] {};
    const auto playingA = [this]
    { ASSERT_EQ(model.loadPresetById("[User]/A.xml", false), LoadResult::applied); };
    // A load by id replaces the table only if asked to and if the preset carries a list. With
    // MidiListUse::replace the table always follows the document, so one without a list empties
    // program 3. An unchanged load sets no values but still takes over the new id and, with
    // replace, the list. A failed load leaves the program, its id and the table alone.
    const Case cases[] = {
        {"by id", none,
         [](PresetManagerModel& m) { return m.loadPresetById("[User]/A.xml", true); },
         LoadResult::applied, "[User]/A.xml", 0.2f, "[Fact]/2", true},
        {"by id, with its own list", none,
         [](PresetManagerModel& m) { return m.loadPresetById("[User]/Listed.xml", true); },
         LoadResult::applied, "[User]/Listed.xml", 0.4f, "[User]/A.xml", true},
        {"by id, its own list not asked for", none,
         [](PresetManagerModel& m) { return m.loadPresetById("[User]/Listed.xml", false); },
         LoadResult::applied, "[User]/Listed.xml", 0.4f, "[Fact]/2", true},
        {"a factory program", none,
         [](PresetManagerModel& m) { return m.loadPresetById("[Fact]/2", true); },
         LoadResult::applied, "[Fact]/2", 0.12f, "[Fact]/2", true},
        {"a bank member", none,
         [](PresetManagerModel& m) { return m.loadPresetById("[UsBk]/bank.xml/2", true); },
         LoadResult::applied, "[UsBk]/bank.xml/2", 0.7f, "[Fact]/2", true},
        {"a missing file", playingA,
         [](PresetManagerModel& m) { return m.loadPresetById("[User]/Gone.xml", true); },
         LoadResult::failed, "[User]/A.xml", 0.2f, "[Fact]/2", false},
        {"a bank member past the last", playingA,
         [](PresetManagerModel& m) { return m.loadPresetById("[UsBk]/bank.xml/3", true); },
         LoadResult::failed, "[User]/A.xml", 0.2f, "[Fact]/2", false},
        // The file is not even read: it has gone meanwhile.
        {"the same preset again",
         [&]
         {
             playingA();
             presets.getChildFile("A.xml").deleteFile();
         },
         [](PresetManagerModel& m) { return m.loadPresetById("[User]/A.xml", true); },
         LoadResult::unchanged, "[User]/A.xml", 0.2f, "[Fact]/2", false},
        {"the same preset again, modified",
         [&]
         {
             // Both the value and the flag are changed, so the same id is now loaded in earnest:
             // Mix goes from 0.9 back to 0.2.
             playingA();
             set(P::kMix, 0.9f);
             modified.set();
         },
         [](PresetManagerModel& m) { return m.loadPresetById("[User]/A.xml", true); },
         LoadResult::applied, "[User]/A.xml", 0.2f, "[Fact]/2", true},
        {"an identical program under another id",
         [&]
         {
             // The file is written from the program that plays, so its content matches and only
             // the id differs. No values are set, yet the id moves to Twin.xml.
             playingA();
             write("Twin.xml", model.getProgramXmlText(false));
         },
         [](PresetManagerModel& m) { return m.loadPresetById("[User]/Twin.xml", true); },
         LoadResult::unchanged, "[User]/Twin.xml", 0.2f, "[Fact]/2", false},
        {"from the host, without a list", none,
         [](PresetManagerModel& m) {
             return m.loadPresetXml(programText("H", 0.3f), "[Host]", true, true,
                                    MidiListUse::replace);
         },
         LoadResult::applied, "[Host]", 0.3f, "", true},
        {"from the host, with a list", none,
         [](PresetManagerModel& m)
         {
             return m.loadPresetXml(programText("H", 0.3f, "[User]/A.xml"), "[Host]", true, true,
                                    MidiListUse::replace);
         },
         LoadResult::applied, "[Host]", 0.3f, "[User]/A.xml", true},
        {"the program that plays, from the host, with a list", playingA,
         [](PresetManagerModel& m)
         {
             // Starts from the document of the program that plays, so the added list is all that
             // is new. The result is therefore unchanged, while the table takes the list and the
             // id becomes "[Host]".
             auto document = m.writeProgramXml(false);
             MidiProgramTable table;
             table.set(3, {"A", "[User]/A.xml"});
             document->addChildElement(createMidiProgramChangeList(table).release());
             return m.loadPresetXml(toDocumentText(*document), "[Host]", true, true,
                                    MidiListUse::replace);
         },
         LoadResult::unchanged, "[Host]", 0.2f, "[User]/A.xml", false},
        {"a foreign document", playingA,
         [](PresetManagerModel& m)
         {
             // The replacement hits the Application attribute, which makes an otherwise valid
             // program foreign.
             return m.loadPresetXml(programText("X", 0.5f).replace("Velmora", "Other"), "[Host]",
                                    true, true, MidiListUse::replace);
         },
         LoadResult::failed, "[User]/A.xml", 0.2f, "[Fact]/2", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The order matters. The files come back first, as an earlier case may have deleted one.
        // The reset empties the MIDI table, so the user's table is set after it. The calls are
        // cleared after `before`, so that only those of the load itself count.
        writeLibrary();
        model.resetToDefault();
        model.setMidiProgramTable(users);
        alerts.shown.clear();
        c.before();
        changer.calls.clear();

        // Taken after `before`, so for a failed load it is the copy of A that has to survive.
        const auto loadedBefore = model.getLoadedProgramXml();
        EXPECT_EQ(c.load(model), c.result);
        EXPECT_EQ(presetId(), c.presetId);
        EXPECT_FLOAT_EQ(mix(), c.mix);
        EXPECT_EQ(listed(), c.listed);
        EXPECT_EQ(!changer.calls.empty(), c.valuesSet);
        if (c.result != LoadResult::failed)
        {
            EXPECT_FALSE(modified.isSet());
            // Holds for unchanged loads too: the loaded copy is the program that now plays.
            EXPECT_EQ(model.getLoadedProgramXml(), model.getProgramXmlText(false));
        }
        else
        {
            EXPECT_EQ(model.getLoadedProgramXml(), loadedBefore);
        }
        // Only the foreign document has a warning of its own.
        EXPECT_EQ(alerts.shown.size(), juce::String(c.name) == "a foreign document" ? 1 : 0);
    }
}

TEST_F(PresetManagerModelTest, AProgramChangeLoadsItsEntryIgnoringTheListItCarries)
{
    MidiProgramTable table;
    // Listed.xml carries a list that names A.xml on program 3. This table has no program 3, so
    // taking that list over would show in the comparison below.
    table.set(1, {"Listed", "[User]/Listed.xml"});
    table.set(2, {"A", "[User]/A.xml"});
    table.set(4, {"Gone", "[User]/Gone.xml"});
    model.setMidiProgramTable(table);
    EXPECT_TRUE(model.isMidiProgramChangeEnabled());

    struct Case
    {
        int program;
        LoadResult result;
        const char* presetId;
        float mix;
    };
    // The cases build on each other without a reset. The second program 1 finds its preset already
    // playing, and the failures after program 2 leave A at 0.2. Program 4 names a missing file, 5
    // is a valid number without an entry, and 128 and -1 lie outside the table.
    for (const Case& c : {Case{1, LoadResult::applied, "[User]/Listed.xml", 0.4f},
                          Case{1, LoadResult::unchanged, "[User]/Listed.xml", 0.4f},
                          Case{2, LoadResult::applied, "[User]/A.xml", 0.2f},
                          Case{4, LoadResult::failed, "[User]/A.xml", 0.2f},
                          Case{5, LoadResult::failed, "[User]/A.xml", 0.2f},
                          Case{128, LoadResult::failed, "[User]/A.xml", 0.2f},
                          Case{-1, LoadResult::failed, "[User]/A.xml", 0.2f}})
    {
        SCOPED_TRACE(c.program);
        changer.calls.clear();
        EXPECT_EQ(model.loadProgramForMidi(c.program), c.result);
        EXPECT_EQ(presetId(), c.presetId);
        EXPECT_FLOAT_EQ(mix(), c.mix);
        // Values are set only by an applied load, neither by an unchanged nor by a failed one.
        EXPECT_EQ(changer.calls.empty(), c.result != LoadResult::applied);
        EXPECT_EQ(model.getMidiProgramTable(), table);
    }
    // The read-ahead copy is what loads: a file changed since is read at the next refresh.
    write("A.xml", programText("A", 0.25f));
    // Program 1 comes first so that program 2 is a real change. With A still playing, the second
    // load could be unchanged and would not show which copy is used.
    ASSERT_EQ(model.loadProgramForMidi(1), LoadResult::applied);
    ASSERT_EQ(model.loadProgramForMidi(2), LoadResult::applied);
    // 0.2 is the Mix of the copy read ahead; the file now says 0.25.
    EXPECT_FLOAT_EQ(mix(), 0.2f);
}

TEST_F(PresetManagerModelTest, TheListAPresetCarriesIsReadOnlyWhenAskedFor)
{
    // Neither a preset without a list nor a missing file puts anything in the table, so program
    // changes stay disabled.
    EXPECT_FALSE(model.readOwnMidiList("[User]/A.xml"));
    EXPECT_FALSE(model.readOwnMidiList("[User]/Gone.xml"));
    EXPECT_FALSE(model.isMidiProgramChangeEnabled());
    EXPECT_TRUE(model.readOwnMidiList("[User]/Listed.xml"));
    EXPECT_EQ(listed(), "[User]/A.xml");
    EXPECT_TRUE(model.isMidiProgramChangeEnabled());
    // A program change to it loads the entry read ahead.
    EXPECT_EQ(model.loadProgramForMidi(3), LoadResult::applied);
    EXPECT_EQ(presetId(), "[User]/A.xml");

    // A new program empties the table.
    model.resetToDefault();
    EXPECT_EQ(listed(), "");
    EXPECT_FALSE(model.isMidiProgramChangeEnabled());
    // The entry went with the table, so the number that worked above now finds nothing.
    EXPECT_EQ(model.loadProgramForMidi(3), LoadResult::failed);
}

TEST_F(PresetManagerModelTest, ABGoesToTheLoadedProgramAndBackToTheEdit)
{
    ASSERT_EQ(model.loadPresetById("[User]/A.xml", true), LoadResult::applied);
    model.toggleCompare(); // nothing edited: nothing to compare
    EXPECT_EQ(model.getCompareSnapshot(), "");
    set(P::kMix, 0.9f);
    // The edit is a changed value together with the flag. The unedited toggle above had neither
    // and kept no snapshot.
    modified.set();
    model.toggleCompare();
    // The first toggle keeps the edit with Mix 0.9 as the snapshot and plays the loaded program
    // with 0.2, which counts as unmodified.
    EXPECT_FLOAT_EQ(mix(), 0.2f);
    EXPECT_FALSE(modified.isSet());
    EXPECT_NE(model.getCompareSnapshot(), "");
    model.toggleCompare();
    // The second toggle brings back 0.9 along with the modified flag and uses up the snapshot, so
    // the next comparison starts afresh.
    EXPECT_FLOAT_EQ(mix(), 0.9f);
    EXPECT_TRUE(modified.isSet());
    EXPECT_EQ(model.getCompareSnapshot(), "");
    EXPECT_EQ(presetId(), "[User]/A.xml");
}

} // namespace
} // namespace velmora::presets_test
