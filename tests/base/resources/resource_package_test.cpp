/*
 * Builds small packages in memory, some through the tree builder and some word by word, and opens
 * them as a ResourcePackage or through a ResourceManager. The first tests compare the error text
 * of openError for headers, cut packages and entries that point outside the bytes. The later ones
 * look paths up and compare the bytes found or the name in the message. A package refers to the
 * caller's buffer, so the buffers here outlive the objects that read them.
 */
#include "base/resources/resource_manager.h"
#include "base/resources/resource_package.h"
#include "tests/base/resources/package_builder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace velmora
{
namespace
{

using test::buildPackage;
using test::ByteWriter;
using test::exactCopy;
using test::PackageTree;

/// The message of the std::runtime_error that opening `bytes` throws; empty when it opens.
std::string openError(const std::string& bytes)
{
    // The copy has exactly the size of the input, so the sanitizer can see a read even one byte
    // past a cut package.
    const auto copy = exactCopy(bytes, bytes.size());
    try
    {
        ResourcePackage package(copy.data(), copy.size());
        return {};
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
}

std::string contents(const ResourceData& data)
{
    // Built from pointer and length, since resource bytes carry no terminator; the result owns its
    // bytes and may outlive the package.
    return {reinterpret_cast<const char*>(data.data), data.size};
}

TEST(ResourcePackage, RejectsAShortOrForeignHeaderAndAnotherVersion)
{
    const std::string empty = buildPackage({});
    struct Case
    {
        std::string bytes;
        const char* error;
    };
    // The rows follow the order of the checks: four bytes for the id, then the id itself, then
    // four bytes of version, then its value, then the root block. So "kPrW" fails on the id
    // although its version is absent too, and 5 or 7 bytes count as truncated. Versions 2 and 0
    // give the same message, as 1 is the one accepted. Eight bytes are a whole header with no root
    // block after it.
    const Case cases[] = {
        {"", "Could not open resource file."},
        {"kPr", "Could not open resource file."},
        {"kPrW", "Resource file contains invalid header id."},
        {buildPackage({}, 1, 0x6b507256), "Resource file contains invalid header id."},
        {"kPrV", "Resource file is truncated."},
        {empty.substr(0, 5), "Resource file is truncated."},
        {empty.substr(0, 7), "Resource file is truncated."},
        {buildPackage({}, 2), "Resource file contains newer version."},
        {buildPackage({}, 0), "Resource file contains newer version."},
        {empty.substr(0, 8), "Resource file is truncated."},
        {empty, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(openError(c.bytes), c.error) << c.bytes.size() << " bytes";
}

TEST(ResourcePackage, RejectsEveryTruncationOfAPackage)
{
    PackageTree tree;
    tree.file("top.txt", "top");
    tree.folder("icons").file("undo.svg", "<svg/>").folder("small").file("dot", "x");
    tree.folder("empty");
    const std::string bytes = buildPackage(tree);
    ASSERT_EQ(openError(bytes), "");

    // Even a cut of the last byte must fail, so opening has to check nested blocks and file data,
    // not just the root. The message changes at 4 bytes, where the id becomes complete.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_EQ(openError(bytes.substr(0, size)),
                  size < 4 ? "Could not open resource file." : "Resource file is truncated.")
            << size << " of " << bytes.size() << " bytes";
}

/// A package whose root holds one directory entry and one file entry written by hand.
std::string handMadePackage(std::uint32_t nameLength, std::uint32_t blockOffset,
                            std::uint32_t fileSize, std::uint32_t dataOffset)
{
    // Words take four bytes. The directory entry is name length, name and block offset, bytes 8 to
    // 17, and a zero word ends the directories at 21. The file entry is name length, name, size
    // and data offset, bytes 21 to 34, and another zero word ends the block at 38. The data brings
    // the total to 42.
    ByteWriter out;
    out.word(0x5672506b);
    out.word(1);
    out.word(nameLength);
    out.text("d");
    out.word(blockOffset);
    out.word(0);
    out.word(1);
    out.text("f");
    out.word(fileSize);
    out.word(dataOffset);
    out.word(0);
    out.text("data");
    return out.bytes();
}

TEST(ResourcePackage, ChecksEveryEntryAgainstTheEnd)
{
    // The root block spans bytes 8 to 38, the file's four bytes 38 to 42.
    ASSERT_EQ(openError(handMadePackage(1, 8, 4, 38)), ""); // "d" leads back to the root
    const char* const truncated = "Resource file is truncated.";
    // One byte too far either way: 39 + 4 and 38 + 5 both end at 43, past 42.
    EXPECT_EQ(openError(handMadePackage(1, 8, 4, 39)), truncated);
    EXPECT_EQ(openError(handMadePackage(1, 8, 5, 38)), truncated);
    // Sums in 32 bits would wrap here: 38 + 0xffffffff gives 37, and 0xfffffff0 + 0x20 gives 16,
    // both seemingly inside the 42 bytes.
    EXPECT_EQ(openError(handMadePackage(1, 8, 0xffffffff, 38)), truncated);
    EXPECT_EQ(openError(handMadePackage(1, 8, 0x20, 0xfffffff0)), truncated);
    // A block offset equal to the size leaves no room for the block's first word, so the end
    // itself is already outside.
    EXPECT_EQ(openError(handMadePackage(1, 42, 4, 38)), truncated);
    EXPECT_EQ(openError(handMadePackage(1, 0xffffffff, 4, 38)), truncated);
    EXPECT_EQ(openError(handMadePackage(0xffffffff, 8, 4, 38)), truncated);
    EXPECT_EQ(openError(handMadePackage(2000, 8, 4, 38)), truncated);
}

// The directory "d" names the root block as its own, so the tree is a cycle. Opening must still
// finish, and a lookup ends because each step uses up one component of the path: six steps through
// "d", then the file.
TEST(ResourcePackage, FollowsADirectoryThatLeadsBackWithoutEnd)
{
    const std::string bytes = handMadePackage(1, 8, 4, 38);
    const auto copy = exactCopy(bytes, bytes.size());
    const ResourcePackage package(copy.data(), copy.size());
    EXPECT_EQ(contents(package.find("d/d/d/d/d/d/f")), "data");
}

class PackageLookup : public ::testing::Test
{
protected:
    PackageLookup()
    {
        tree_.file("undo.svg", "root undo").file("same", "root same").file("empty", "");
        // Names need not be unique: the builder keeps both entries, and the lookup cases rely on
        // their order.
        tree_.file("twice", "first").file("twice", "second");
        auto& icons = tree_.folder("icons");
        icons.file("undo.svg", "icons undo");
        icons.folder("small").file("undo.svg", "small undo");
        tree_.folder("same").file("same", "inner same");
        tree_.folder("twin").file("x", "first twin");
        tree_.folder("twin").file("x", "second twin");
        bytes_ = buildPackage(tree_);
        copy_ = exactCopy(bytes_, bytes_.size());
    }

    std::string find(const std::string& path) const
    {
        // Opened anew for each lookup; the returned string is a copy, so nothing refers to the
        // package once it is gone.
        const ResourcePackage package(copy_.data(), copy_.size());
        return contents(package.find(path));
    }

    // Gives the message of a failed lookup, or an empty string when the file is found.
    std::string findError(const std::string& path) const
    {
        try
        {
            find(path);
            return {};
        }
        catch (const std::runtime_error& error)
        {
            return error.what();
        }
    }

    PackageTree tree_;
    std::string bytes_;
    std::vector<std::uint8_t> copy_;
};

TEST_F(PackageLookup, WalksTheDirectoriesThatExistAndFindsTheFileWhereTheWalkEnds)
{
    struct Case
    {
        const char* path;
        const char* found;
    };
    // The walk tries each component as a directory, the last one included, and stops at the first
    // that does not exist. The file is then looked for there under the last component of the whole
    // path. For "same" the walk enters the directory "same" and finds the inner file, not the one
    // in the root.
    const Case cases[] = {
        {"undo.svg", "root undo"},
        {"icons/undo.svg", "icons undo"},
        {"icons/small/undo.svg", "small undo"},
        {"missing/undo.svg", "root undo"},        // a missing directory ends the walk
        {"missing/icons/undo.svg", "root undo"},  // however much follows it
        {"icons/missing/undo.svg", "icons undo"}, // also further down
        {"same", "inner same"},                   // the file's name names a directory too
        {"twice", "first"},                       // the first file of a name wins
        {"twin/x", "first twin"},                 // and the first directory
        {"empty", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(c.path), c.found) << c.path;
}

TEST_F(PackageLookup, NamesTheMissingFileAlone)
{
    EXPECT_EQ(findError("icons/same"), "Could not find file same"); // no way back to the root
    EXPECT_EQ(findError("icons/small/gone.svg"), "Could not find file gone.svg");
    EXPECT_EQ(findError("UNDO.svg"), "Could not find file UNDO.svg");
    // The walk enters "icons" and then looks for a file "icons" inside it.
    EXPECT_EQ(findError("icons"), "Could not find file icons");
    EXPECT_EQ(findError(""), "Could not find file ");
    // After the final slash the file name is empty, and so is the name in the message.
    EXPECT_EQ(findError("icons/"), "Could not find file ");
}

TEST(ResourceManager, FindsThePackageByTheFirstComponent)
{
    PackageTree framework;
    framework.file("undo.svg", "framework undo");
    PackageTree plugin;
    plugin.file("default.xml", "<Bank/>");
    // The manager reads from these strings, so they must stay alive and unchanged while it is in
    // use.
    const std::string frameworkBytes = buildPackage(framework);
    const std::string pluginBytes = buildPackage(plugin);

    ResourceManager manager;
    manager.addPackage("framework", frameworkBytes.data(), frameworkBytes.size());
    manager.addPackage("plugin", pluginBytes.data(), pluginBytes.size());
    EXPECT_EQ(contents(manager.getResourceData("framework/undo.svg")), "framework undo");
    EXPECT_EQ(contents(manager.getResourceData("framework/missing/undo.svg")), "framework undo");
    EXPECT_EQ(contents(manager.getResourceData("plugin/default.xml")), "<Bank/>");

    // Both returns spell out std::string because a lambda deduces a single return type.
    auto error = [&manager](const char* path)
    {
        try
        {
            manager.getResourceData(path);
            return std::string();
        }
        catch (const std::runtime_error& e)
        {
            return std::string(e.what());
        }
    };
    // The message tells which step failed: an unknown package gives the whole path, a file missing
    // inside a known package gives its name alone. Package names are case-sensitive.
    EXPECT_EQ(error("icons/undo.svg"), "Could not find file icons/undo.svg");
    EXPECT_EQ(error("Plugin/default.xml"), "Could not find file Plugin/default.xml");
    EXPECT_EQ(error("plugin/icons/missing.png"), "Could not find file missing.png");
    EXPECT_EQ(error("plugin"), "Could not find file ");
    EXPECT_EQ(error(""), "Could not find file ");

    const std::string damaged = buildPackage(plugin, 2);
    EXPECT_THROW(manager.addPackage("damaged", damaged.data(), damaged.size()), std::runtime_error);
    // The whole path in the message shows that the refused package was not registered.
    EXPECT_EQ(error("damaged/default.xml"), "Could not find file damaged/default.xml");
}

} // namespace
} // namespace velmora
