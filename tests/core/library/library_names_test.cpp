// The one rule for the names a user types into the library, and where a preset saved under a
// typed name goes.
#include "core/library/library_names.h"

#include "core/library/file_system.h"
#include "core/library/preset_file_writer.h"
#include "core/library/preset_finder.h"
#include "core/settings/locked_string_list.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

namespace velmora::library
{
namespace
{

TEST(LibraryNames, AUsableNameIsAFileNameOfItsOwnThatIsNotHidden)
{
    for (const char* name :
         {"A.B", "Pad 1", "  spaced  ", "Über", "C# Pads", "Pad #2", "a:b", "x,y", "semi;colon",
          "what?", "<odd>", "star*", "pipe|", "quote\"", "Foo.xml", "Foo.XML"})
        EXPECT_TRUE(isUsableName(name)) << name;
    for (const char* name : {"", ".", "..", ".hidden", "A/B", "A\\B", "/", "a/"})
        EXPECT_FALSE(isUsableName(name)) << name;
}

// The id and the file of a save agree with each other, and with what the library lists.
TEST(LibraryNames, ATypedNameGivesOneIdAndTheFileOfThatId)
{
    test::TemporaryHome home;
    const filesystem::FileSystemImpl library("");
    const PresetFileWriter reader;
    const juce::File presets(library.getLibraryFolder(filesystem::presetsFolderName));
    const struct
    {
        const char* url;
        const char* id;
        const char* file;
    } cases[] = {
        {"[User]/Foo", "[User]/Foo.xml", "Foo.xml"},
        {"[User]/Foo.xml", "[User]/Foo.xml", "Foo.xml"},
        {"[User]/Foo.XML", "[User]/Foo.XML.xml", "Foo.XML.xml"},
        {"[User]/A.B", "[User]/A.B.xml", "A.B.xml"},
        {"[User]/Live/Pad #2", "[User]/Live/Pad #2.xml", "Live/Pad #2.xml"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(savedPresetId(c.url), c.id);
        const juce::File file = savedPresetFile(library, c.url);
        EXPECT_EQ(file, presets.getChildFile(c.file));
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(file.replaceWithText("<Program Version=\"1\" Application=\"Velmora\" "
                                         "Name=\"x\"><Parameters/></Program>"));
        // Listed under the very id the save gave it.
        std::vector<FoundPreset> found;
        presetfinder::scan(presetfinder::wordsMode, {}, library, reader, {},
                           juce::String(c.id).upToLastOccurrenceOf("/", false, false), false, found,
                           nullptr);
        bool listed = false;
        for (const auto& preset : found)
            listed = listed || preset.id == c.id;
        EXPECT_TRUE(listed);
        file.deleteFile();
    }
    EXPECT_EQ(savedPresetFile(library, "[User]/../Foo"), juce::File());
    EXPECT_EQ(savedPresetFile(library, "[Fact]/Foo"), juce::File());
}

} // namespace
} // namespace velmora::library
