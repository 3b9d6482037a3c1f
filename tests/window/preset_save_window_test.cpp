// Saving by hand: a preset saved with its typed name, author, notes and tags; saved again under
// the same name after a question; refused names; and found again by a search word and loaded.

#include "core/library/file_system.h"
#include "tests/window/preset_manager_window.h"

namespace velmora
{
namespace
{

class PresetSave : public test::PresetManagerWindow
{
protected:
    juce::File userFile(const juce::String& name)
    {
        return juce::File(core->getFileSystem()->getFolderForId("[User]")).getChildFile(name);
    }

    // Searches subfolders too, so a file saved in the wrong place is counted as well.
    juce::Array<juce::File> userFiles()
    {
        return juce::File(core->getFileSystem()->getFolderForId("[User]"))
            .findChildFiles(juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no);
    }

    /// Opens the Save manager with Ctrl+S and waits for it.
    PresetManagerComponent* openSave()
    {
        key("ctrl+s");
        auto* m = waitForManager();
        EXPECT_TRUE(m != nullptr && m->getMode() == PresetManagerMode::save);
        return m;
    }

    // Text that does not parse gives a marker instead of an empty string, so a failed comparison
    // shows whether the document or only the attribute is missing.
    static juce::String attribute(const juce::String& xml, const char* name)
    {
        const auto root = juce::parseXML(xml);
        return root == nullptr ? juce::String("<no document>") : root->getStringAttribute(name);
    }
};

// Follows one preset through two saves and a reload. The text of the first file and the program
// state before the second save are kept as references for the later steps.
TEST_F(PresetSave, SavedPresetIsReplacedOnlyAfterYesAndIsFoundAndLoadedAgain)
{
    openEditor();
    ASSERT_TRUE(core->loadPreset("[Fact]/3", false));
    drag(knobCentre(0), {0, -40});
    ASSERT_TRUE(test::loopUntil([&] { return core->getModifiedFlag()->isSet(); }));

    // Saved with four typed rows.
    auto* m = openSave();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getSelectedFolderId(), "[User]");
    ASSERT_TRUE(typeIntoRow(*m, 0, "Night Drive"));
    ASSERT_TRUE(typeIntoRow(*m, 1, "Tess Author"));
    ASSERT_TRUE(typeIntoRow(*m, 2, "for slow pads"));
    ASSERT_TRUE(typeIntoRow(*m, 3, "velvety, wide"));
    screenshot("manager-save");
    clickOn(m->getOkButton());
    ASSERT_TRUE(waitForManagerClosed());
    const auto file = userFile("Night Drive.xml");
    ASSERT_TRUE(file.existsAsFile());
    const juce::String first = file.loadFileAsString();
    // Only the first element spells out std::pair; the element type is deduced from it and the
    // other braces convert to it.
    for (const auto& [name, expected] : {std::pair{"Name", "Night Drive"},
                                         {"Author", "Tess Author"},
                                         {"Notes", "for slow pads"},
                                         {"Tags", "velvety, wide"}})
    {
        EXPECT_EQ(attribute(first, name), expected) << "file's " << name;
        // A/B compares with the document as written.
        EXPECT_EQ(attribute(model().getLoadedProgramXml(), name), expected) << "A/B's " << name;
    }
    auto saved = programState();
    EXPECT_EQ(saved.name, "Night Drive");
    EXPECT_EQ(saved.presetId, "[User]/Night Drive.xml");
    EXPECT_FALSE(saved.modified);
    EXPECT_TRUE(saved.compareSnapshot.isEmpty());
    EXPECT_EQ(editor->getHeader().programName->getProgramName(), "Night Drive");

    // Edited and saved again under the same name: "No" leaves the file, "Yes" replaces it. The
    // host moves a parameter while the manager is open; the program stays modified.
    drag(knobCentre(0), {0, 30});
    ASSERT_TRUE(test::loopUntil([&] { return core->getModifiedFlag()->isSet(); }));
    // Taken before the manager opens, so it lacks the volume change made later. The reloaded
    // values are compared with it at the end.
    const auto edited = programState();
    m = openSave();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getNameText(), "Night Drive");
    EXPECT_EQ(m->getTagsText(), "velvety, wide");
    clickOn(m->getOkButton());
    ASSERT_NE(waitForAlert(), nullptr);
    screenshot("manager-save-overwrite");
    EXPECT_EQ(answerAlert("No"), "The specified file already exists. Do you want to replace it?");
    EXPECT_EQ(file.loadFileAsString(), first);
    // "No" closes only the question; the same manager stays open with its rows, so OK can be
    // clicked again.
    ASSERT_EQ(manager(), m);
    auto* volume = core->getParameters()[6];
    // Picks the value on the far side of the middle, so the parameter moves by at least 0.3
    // wherever it stands: 0.5 goes to 0.8, 0.6 goes to 0.2.
    volume->setValueNotifyingHost(volume->getValue() > 0.5f ? 0.2f : 0.8f);
    ASSERT_TRUE(test::loopUntil([&] { return core->getModifiedFlag()->isSet(); }));
    clickOn(m->getOkButton());
    answerAlert("Yes");
    ASSERT_TRUE(waitForManagerClosed());
    const juce::String second = file.loadFileAsString();
    EXPECT_NE(second, first);
    EXPECT_EQ(attribute(second, "Name"), "Night Drive");
    // The first save cleared this flag. Here it has to stay set, because the file lacks the volume
    // change and the running program differs from it.
    EXPECT_TRUE(core->getModifiedFlag()->isSet()) << "the volume moved after the manager opened";
    EXPECT_EQ(programState().presetId, "[User]/Night Drive.xml");

    // Away to a factory preset, then found by a tag word and by its name, and loaded.
    ASSERT_TRUE(core->loadPreset("[Fact]/1", false));
    key("ctrl+o");
    m = waitForManager();
    ASSERT_NE(m, nullptr);
    auto& search = *m->getSearch();
    clickOn(search);
    // This word was typed only into the tags row, so a hit shows that the search reads more than
    // names.
    type("velvety");
    key("Return");
    ASSERT_TRUE(waitForRows(*m, 1));
    EXPECT_EQ(m->getFoundPresetsList().getResults()[0].id, "[User]/Night Drive.xml");
    clickOn(search);
    key("ctrl+a");
    // Typed in lower case, so finding "Night Drive" also shows that case is ignored.
    type("night drive");
    key("Return");
    ASSERT_TRUE(waitForRows(*m, 1));
    ASSERT_TRUE(clickRow(*m, "Night Drive"));
    screenshot("manager-search");
    EXPECT_EQ(m->getAuthorText(), "Tess Author");
    doubleClick(rowPoint(*m, "Night Drive"));
    ASSERT_TRUE(waitForManagerClosed()) << "a double click loads and closes";
    const auto loaded = programState();
    EXPECT_EQ(loaded.presetId, "[User]/Night Drive.xml");
    EXPECT_EQ(loaded.name, "Night Drive");
    // Parameter 6 is among the seven compared values, so a file that had picked up the volume
    // change would fail here. The save has to write the program as it was when the manager opened.
    EXPECT_EQ(loaded.values, edited.values) << "as saved the second time";
    EXPECT_FALSE(loaded.modified);
}

TEST_F(PresetSave, InvalidNamesAreRefusedAndADottedNameKeepsItsDot)
{
    openEditor();
    for (const char* name : {"a/b", ".hidden"})
    {
        auto* m = openSave();
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(typeIntoRow(*m, 0, name));
        clickOn(m->getOkButton());
        EXPECT_EQ(answerAlert("OK"),
                  "This name cannot be used because it contains invalid letters.")
            << name;
        // A refusal leaves the same manager open, so it is cancelled below before the next round
        // opens its own.
        EXPECT_EQ(manager(), m) << name;
        EXPECT_TRUE(userFiles().isEmpty()) << name;
        clickOn(m->getCancelButton());
        ASSERT_TRUE(waitForManagerClosed());
    }

    auto* m = openSave();
    ASSERT_NE(m, nullptr);
    // The part after the dot must not be taken for an extension: the file has to become "A.B.xml",
    // not "A.xml".
    ASSERT_TRUE(typeIntoRow(*m, 0, "A.B"));
    clickOn(m->getOkButton());
    ASSERT_TRUE(waitForManagerClosed());
    EXPECT_TRUE(userFile("A.B.xml").existsAsFile());
    // One file in the whole user folder also confirms that the refused names left nothing behind.
    EXPECT_EQ(userFiles().size(), 1);
    EXPECT_EQ(programState().presetId, "[User]/A.B.xml");
}

} // namespace
} // namespace velmora
