// Replacing a file goes through a checked temporary file; a failure leaves the old file.
#include "base/files/file_replace.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmora
{
namespace
{

class FileReplaceTest : public ::testing::Test
{
protected:
    /// Every name in the folder, hidden ones included.
    static juce::StringArray namesIn(const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles(juce::File::findFilesAndDirectories, false))
            names.add(file.getFileName());
        // Sorted so that a comparison does not depend on the order in which the file system lists
        // the entries.
        names.sort(false);
        return names;
    }

    // Declared before `folder`, whose initialiser calls it: members are built in the order they
    // are declared.
    test::TemporaryHome home;
    juce::File folder = home.scratch();
};

TEST_F(FileReplaceTest, ReplacesTheContentsKeepingPermissionsAndLeavesNothingElse)
{
    const auto target = folder.getChildFile("settings.xml");
    // Longer than the new text, so old bytes left at the end by an overwrite in place would show
    // in the size check.
    ASSERT_TRUE(target.replaceWithText("old contents that are longer"));
    namespace fs = std::filesystem;
    // Narrower than the usual mode of a new file (0644 under a umask of 022), so a replacement
    // that did not carry the mode over would be noticed.
    fs::permissions(target.getFullPathName().toStdString(),
                    fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_TRUE(replaceFile(target, juce::String(juce::CharPointer_UTF8("n\xc3\xa9w"))).wasOk());
    juce::MemoryBlock written;
    ASSERT_TRUE(target.loadFileAsData(written));
    EXPECT_EQ(written.toString(), juce::String(juce::CharPointer_UTF8("n\xc3\xa9w")));
    // The accented letter takes two bytes and the others one each, 1 + 2 + 1 = 4; a mark would
    // make it 7.
    EXPECT_EQ(written.getSize(), 4u); // UTF-8, no byte order mark
    EXPECT_EQ(fs::status(target.getFullPathName().toStdString()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(namesIn(folder), juce::StringArray("settings.xml"));

    const auto fresh = folder.getChildFile("fresh.bin");
    // A null pointer with size 0 is accepted, and a target that does not exist yet is created
    // empty.
    ASSERT_TRUE(replaceFile(fresh, nullptr, 0).wasOk());
    EXPECT_TRUE(fresh.existsAsFile());
    EXPECT_EQ(fresh.getSize(), 0);
}

TEST_F(FileReplaceTest, ALinkKeepsPointingAtTheReplacedFile)
{
    const auto real = folder.getChildFile("real.xml");
    const auto link = folder.getChildFile("link.xml");
    ASSERT_TRUE(real.replaceWithText("old"));
    ASSERT_TRUE(real.createSymbolicLink(link, false));

    ASSERT_TRUE(replaceFile(link, juce::String("new")).wasOk());
    // A rename over the link's own path would turn it into a plain file and leave real.xml with
    // the old text, so the replacement has to happen where the link points.
    EXPECT_TRUE(link.isSymbolicLink());
    EXPECT_EQ(real.loadFileAsString(), "new");
    EXPECT_EQ(link.loadFileAsString(), "new");
}

TEST_F(FileReplaceTest, FailuresLeaveTheOldFileAndNoTemporaryFile)
{
    // The temporary file's name is longer than the target's: here too long to be made.
    const auto longName = folder.getChildFile(juce::String::repeatedString("n", 248) + ".xml");
    {
        // JUCE's own writers go through a temporary file too.
        juce::FileOutputStream out(longName);
        // The name has 248 + 4 = 252 bytes, within the 255 that common Linux file systems allow,
        // so the target itself can be made.
        ASSERT_TRUE(out.openedOk());
        out << "old";
    }
    // The stream was closed at the end of its block, so "old" is on disk before the replacement is
    // tried.
    const auto blocked = replaceFile(longName, juce::String("new"));
    EXPECT_TRUE(blocked.failed());
    EXPECT_TRUE(blocked.getErrorMessage().contains(longName.getFullPathName()));
    EXPECT_EQ(longName.loadFileAsString(), "old");
    EXPECT_EQ(namesIn(folder), juce::StringArray(longName.getFileName()));

    const auto inMissingFolder = folder.getChildFile("missing/file.xml");
    EXPECT_TRUE(replaceFile(inMissingFolder, juce::String("x")).failed());
    // A failed replacement must not leave a newly made parent folder behind.
    EXPECT_FALSE(inMissingFolder.getParentDirectory().exists());

    const auto directory = folder.getChildFile("directory");
    ASSERT_TRUE(directory.createDirectory().wasOk());
    EXPECT_TRUE(replaceFile(directory, juce::String("x")).failed());
    // The directory is empty, so it could easily have been removed to make room for the file.
    EXPECT_TRUE(directory.isDirectory());

    // A default-constructed juce::File has an empty path.
    EXPECT_TRUE(replaceFile(juce::File(), juce::String("x")).failed());
}

} // namespace
} // namespace velmora
