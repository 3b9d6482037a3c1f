// The library's folders, and the paths that ids name, which never leave their folder.
#include "core/library/file_system.h"

#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

namespace velmora::filesystem
{
namespace
{

// The order of the members matters: the temporary home must exist before the library is used and
// before the two expected paths are taken from it. The library has an empty root and so keeps its
// folders below the configuration folder of that home.
class FileSystemTest : public ::testing::Test
{
protected:
    test::TemporaryHome home;
    FileSystemImpl library{""};
    juce::String presets = home.config().getChildFile("Tavrin/Velmora/Presets").getFullPathName();
    juce::String partsets = home.config().getChildFile("Tavrin/Velmora/Partsets").getFullPathName();
};

TEST_F(FileSystemTest, FoldersAreMadeBelowTheRootWhenAsked)
{
    // Constructing the library makes no folder; the first request for one does.
    EXPECT_FALSE(juce::File(presets).exists());
    EXPECT_EQ(library.getLibraryFolder("Presets"), presets);
    EXPECT_TRUE(library.isFolder(presets));
    EXPECT_EQ(library.getLibraryFolder("Partsets"), partsets);

    const auto root = home.scratch().getChildFile("R");
    const FileSystemImpl rooted(root.getFullPathName());
    EXPECT_EQ(rooted.getLibraryFolder("Presets"),
              root.getChildFile("Velmora/Presets").getFullPathName());
    EXPECT_TRUE(root.getChildFile("Velmora/Presets").isDirectory());
    // A leading "~" stands for the home folder, here the temporary one.
    EXPECT_EQ(FileSystemImpl("~/lib").getLibraryFolder("Presets"),
              home.home().getChildFile("lib/Velmora/Presets").getFullPathName());

    // A relative root gives no folder, as the result would depend on the working directory.
    EXPECT_EQ(FileSystemImpl("relative/root").getLibraryFolder("Presets"), "");
    // A folder name must be a single plain component, so an empty name, ".." and a name with a
    // slash give an empty path.
    for (const char* name : {"", "..", "a/b"})
        EXPECT_EQ(library.getLibraryFolder(name), "") << name;

    EXPECT_FALSE(library.isFolder(presets + "/missing"));
    EXPECT_FALSE(library.isFolder(""));
    EXPECT_FALSE(library.isFolder("Presets"));
    // The folder exists by now because getLibraryFolder made it above.
    juce::File(presets).getChildFile("file.xml").replaceWithText("x");
    EXPECT_FALSE(library.isFolder(presets + "/file.xml"));
}

TEST_F(FileSystemTest, IdsNamePathsInsideTheirFolderOnly)
{
    // Four prefixes lead to Presets and "[Part]" to Partsets; a trailing number such as "/3" stays
    // in the path as text. The other prefixes name no path. A component ".." is refused even where
    // the result would stay in the library, but "a..b" is an ordinary name. A slash must follow
    // the prefix: joined directly, "[User]abc.xml" would name "Presetsabc.xml" beside the folder.
    const std::pair<const char*, juce::String> cases[] = {
        {"[User]/Live/a.xml", presets + "/Live/a.xml"},
        {"[User]", presets},
        {"[UsBk]/Live/set.xml/3", presets + "/Live/set.xml/3"},
        {"[UsFb]/x.fxb/0", presets + "/x.fxb/0"},
        {"[UsFp]/p.fxp", presets + "/p.fxp"},
        {"[Part]/Filter/f.xml", partsets + "/Filter/f.xml"},
        {"[User]/a..b/c.xml", presets + "/a..b/c.xml"},
        {"[Fact]/1", ""},
        {"[BkCk]/1", ""},
        {"[FPrt]/Filter/1", ""},
        {"[Host]", ""},
        {"", ""},
        {"[User]/../Partsets/f.xml", ""},
        {"[User]/a/../../x.xml", ""},
        {"[User]/..", ""},
        {"[Part]/../../../etc/passwd", ""},
        {"[User]abc.xml", ""},
        {"[User]../x.xml", ""},
    };
    for (const auto& [id, path] : cases)
        EXPECT_EQ(library.getFolderForId(id), path) << id;

    // A link inside the library leads where it points; only the id's text may not climb.
    const auto elsewhere = home.scratch().getChildFile("elsewhere");
    ASSERT_TRUE(elsewhere.createDirectory().wasOk());
    // The link can be made only if Presets exists, which the lookups above have seen to; the file
    // it is called on is the target and the argument is the link.
    ASSERT_TRUE(elsewhere.createSymbolicLink(juce::File(presets).getChildFile("linked"), false));
    EXPECT_EQ(library.getFolderForId("[User]/linked/a.xml"), presets + "/linked/a.xml");
}

TEST_F(FileSystemTest, FileNamesDropOnlyTheirLastXmlExtension)
{
    // A single ".xml" is removed, so "a.xml.xml" keeps its first one. The match is case-sensitive,
    // and an id without the extension gives an empty name, as does one that names no path.
    EXPECT_EQ(library.getFileForName("[User]/Live/A.B.xml"), presets + "/Live/A.B");
    EXPECT_EQ(library.getFileForName("[User]/a.xml.xml"), presets + "/a.xml");
    EXPECT_EQ(library.getFileForName("[Part]/Filter/f.xml"), partsets + "/Filter/f");
    EXPECT_EQ(library.getFileForName("[User]/A.XML"), "");
    EXPECT_EQ(library.getFileForName("[User]/A"), "");
    EXPECT_EQ(library.getFileForName("[User]/../A.xml"), "");
    EXPECT_EQ(library.getFileForName("[Fact]/1.xml"), "");
}

TEST_F(FileSystemTest, NoIdNamesAPathWhenTheLibraryFolderCannotBeMade)
{
    // A plain file serves as the root, so no folder can be made below it.
    const auto blocker = home.scratch().getChildFile("file");
    ASSERT_TRUE(blocker.replaceWithText("x"));
    const FileSystemImpl blocked(blocker.getFullPathName());
    EXPECT_EQ(blocked.getLibraryFolder("Presets"), "");
    // The empty folder must not simply be joined with the rest of the id: "" and "/a.xml" would
    // give a path at the root of the file system.
    for (const char* id : {"[User]/a.xml", "[User]", "[UsBk]/b.xml/1", "[Part]/f.xml"})
    {
        EXPECT_EQ(blocked.getFolderForId(id), "") << id;
        EXPECT_EQ(blocked.getFileForName(id), "") << id;
    }
}

} // namespace
} // namespace velmora::filesystem
