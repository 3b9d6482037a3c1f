// Previous and next preset among the siblings of an id: the factory bank, the presets of a user
// folder (its files, banks and FXP files), or the list the browser showed last.
#include "core/presets/preset_navigator.h"

#include "core/library/file_system.h"
#include "core/library/preset_file_writer.h"
#include "core/presets/cached_xml_document.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

juce::String program(const juce::String& name)
{
    return "<Program Version=\"1\" Application=\"Velmora\" Name=\"" + name +
           "\"><Parameters/></Program>";
}

class PresetNavigatorTest : public ::testing::Test
{
protected:
    PresetNavigatorTest()
    {
        factory.setText("<Bank>" + program("F1") + program("F2") + program("F3") + "</Bank>");
        const juce::File presets(fileSystem.getLibraryFolder(filesystem::presetsFolderName));
        // One file a folder: the order of files is the directory listing's.
        presets.getChildFile("Live").createDirectory();
        presets.getChildFile("Live/set.xml")
            .replaceWithText("<Bank>" + program("s1") + program("s2") + program("s3") + "</Bank>");
        presets.getChildFile("top.xml").replaceWithText(program("top"));
    }

    test::TemporaryHome home;
    filesystem::FileSystemImpl fileSystem{""};
    PresetFileWriter reader;
    CachedXmlDocument factory;
    PresetNavigator navigator{reader, fileSystem, factory};
};

TEST_F(PresetNavigatorTest, NeighboursWrapAmongTheSiblingsOfTheIdsPlace)
{
    const struct
    {
        const char* id;
        const char* previous;
        const char* next;
    } cases[] = {
        {"[Fact]/1", "[Fact]/3", "[Fact]/2"},
        {"[Fact]/3", "[Fact]/2", "[Fact]/1"},
        // A program of no library place steps through the factory bank from its start.
        {"[Host]", "[Fact]/3", "[Fact]/1"},
        {"[UsBk]/Live/set.xml/1", "[UsBk]/Live/set.xml/3", "[UsBk]/Live/set.xml/2"},
        {"[UsBk]/Live/set.xml/3", "[UsBk]/Live/set.xml/2", "[UsBk]/Live/set.xml/1"},
        // The only preset of its folder is its own neighbour.
        {"[User]/top.xml", "[User]/top.xml", "[User]/top.xml"},
        // A preset gone from its folder steps in from the folder's ends.
        {"[User]/Live/gone.xml", "[UsBk]/Live/set.xml/3", "[UsBk]/Live/set.xml/1"},
        // A folder that holds nothing: no neighbours.
        {"[User]/Nowhere/x.xml", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(navigator.getPreviousId(c.id), c.previous);
        EXPECT_EQ(navigator.getNextId(c.id), c.next);
    }
}

TEST_F(PresetNavigatorTest, TheBrowsersListLeadsWhileItHoldsTheId)
{
    navigator.setSiblingList(
        LockedStringList(juce::StringArray{"[Fact]/2", "[User]/top.xml", "[UsBk]/Live/set.xml/2"}));
    EXPECT_EQ(navigator.getNextId("[Fact]/2"), "[User]/top.xml");
    EXPECT_EQ(navigator.getNextId("[UsBk]/Live/set.xml/2"), "[Fact]/2");
    EXPECT_EQ(navigator.getPreviousId("[user]/TOP.xml"), "[Fact]/2") << "ignoring case";
    // An id outside it: the list of that id's place replaces it.
    EXPECT_EQ(navigator.getNextId("[Fact]/1"), "[Fact]/2");
    EXPECT_EQ(navigator.getNextId("[Fact]/2"), "[Fact]/3");
}

TEST_F(PresetNavigatorTest, AFactoryBankThatDoesNotParseGivesNoNeighbours)
{
    factory.setText("<Bank><Program");
    EXPECT_EQ(navigator.getNextId("[Fact]/1"), "");
    EXPECT_EQ(navigator.getPreviousId("[Fact]/1"), "");
    EXPECT_EQ(navigator.getNextId("[User]/top.xml"), "[User]/top.xml");
}

} // namespace
} // namespace velmora
