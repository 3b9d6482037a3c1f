/*
 * Runs the packer as a child process on small trees written to a temporary folder and judges it by
 * its exit code and by the file it leaves. One test reads the output back through ResourcePackage,
 * so packer and reader are checked against each other instead of against a fixed byte layout. The
 * other passes conflicting, missing or malformed arguments and expects a failure code with neither
 * a package nor a partial file left behind.
 */
#include "base/resources/resource_package.h"
#include "tests/base/resources/temporary_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora
{
namespace
{

using test::TemporaryFolder;

/// Runs the build's packer; its exit code.
int runPacker(const juce::StringArray& arguments)
{
    // The program is the first element and the arguments follow as separate elements, so a path
    // with spaces needs no quoting.
    juce::StringArray command(VELMORA_RESOURCE_PACKER);
    command.addArray(arguments);
    juce::ChildProcess packer;
    // Flags of 0 ask for neither output stream, so the packer cannot stall on a pipe that nobody
    // here reads. A failed start gives -1, which matches none of the expected codes 0, 1 and 2.
    if (!packer.start(command, 0))
        return -1;
    // A guard against a packer that hangs, not a measure of time.
    if (!packer.waitForProcessToFinish(120000))
        return -1;
    return static_cast<int>(packer.getExitCode());
}

std::string bytesOf(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    // The size goes along with the pointer, so zero bytes in a package do not cut the string
    // short.
    return {static_cast<const char*>(block.getData()), block.getSize()};
}

class ResourcePackerTest : public ::testing::Test
{
protected:
    juce::File source(const char* path) const { return temporary_.folder().getChildFile(path); }

    TemporaryFolder temporary_;
};

TEST_F(ResourcePackerTest, PacksAFolderTreeAndNamedFilesThatTheReaderFinds)
{
    // The length of 6 is needed: without it the string would end at its first byte, which is zero.
    const std::string binary("\x00\x01\xff\x00zz", 6);
    temporary_.write("tree/a.txt", "alpha");
    temporary_.write("tree/sub/b.bin", binary);
    temporary_.write("tree/sub/deeper/c.txt", "gamma");
    temporary_.write("tree/empty.txt", "");
    temporary_.write("tree/.hidden", "left out");
    temporary_.write("tree/sub/.cache/d.txt", "left out");
    temporary_.write("fonts/Some-Face.ttf", "font bytes");

    const juce::File output = source("out/test.vrb");
    output.getParentDirectory().createDirectory();
    const juce::StringArray arguments{
        "--output", output.getFullPathName(),
        "--tree",   source("tree").getFullPathName(),
        "--file",   "Font-Face.ttf=" + source("fonts/Some-Face.ttf").getFullPathName(),
        "--file",   "sub/extra/e.txt=" + source("tree/a.txt").getFullPathName()};
    ASSERT_EQ(runPacker(arguments), 0);

    const std::string bytes = bytesOf(output);
    const ResourcePackage package(bytes.data(), bytes.size());
    const auto find = [&package](const char* path)
    {
        const ResourceData data = package.find(path);
        return std::string(reinterpret_cast<const char*>(data.data), data.size);
    };
    EXPECT_EQ(find("a.txt"), "alpha");
    EXPECT_EQ(find("sub/b.bin"), binary);
    EXPECT_EQ(find("sub/deeper/c.txt"), "gamma");
    EXPECT_EQ(find("empty.txt"), "");
    EXPECT_EQ(find("Font-Face.ttf"), "font bytes");
    EXPECT_EQ(find("sub/extra/e.txt"), "alpha");
    // The two dotted paths were left out of the package. The last lookup shows that a file is
    // found by its whole path, not by its last name: a.txt exists, but not under sub.
    EXPECT_THROW(find(".hidden"), std::runtime_error);
    EXPECT_THROW(find("sub/.cache/d.txt"), std::runtime_error);
    EXPECT_THROW(find("sub/a.txt"), std::runtime_error);

    // The same input gives the same bytes.
    const juce::File again = source("out/again.vrb");
    juce::StringArray secondRun(arguments);
    // Index 1 is the value after "--output". The output path is the one thing that differs between
    // the runs, so equal bytes also show that it does not get into the package.
    secondRun.set(1, again.getFullPathName());
    ASSERT_EQ(runPacker(secondRun), 0);
    EXPECT_EQ(bytesOf(again), bytes);
}

TEST_F(ResourcePackerTest, RefusesClashesAndLeavesNoPackage)
{
    temporary_.write("tree/a.txt", "alpha");
    temporary_.write("tree/sub/b.txt", "beta");
    const juce::String tree = source("tree").getFullPathName();
    const juce::String file = source("tree/a.txt").getFullPathName();
    const juce::File output = source("test.vrb");
    const juce::String& out = output.getFullPathName();
    struct Case
    {
        juce::StringArray arguments;
        int exitCode;
    };
    // Code 1 stands for a well-formed command line whose packing fails, code 2 for a command line
    // that is itself incomplete: no output, an option without its value, or a file without "=".
    const Case cases[] = {
        {{"--output", out, "--tree", tree, "--file", "a.txt=" + file}, 1},   // two files "a.txt"
        {{"--output", out, "--tree", tree, "--file", "sub=" + file}, 1},     // file over a folder
        {{"--output", out, "--tree", tree, "--file", "a.txt/x=" + file}, 1}, // folder over a file
        {{"--output", out, "--file", "x//y=" + file}, 1},                    // empty name
        {{"--output", out, "--file", "x=" + file + ".missing"}, 1},
        {{"--output", out, "--tree", tree + "/missing"}, 1},
        {{"--output", source("none/test.vrb").getFullPathName(), "--tree", tree}, 1},
        {{"--tree", tree}, 2},
        {{"--output", out, "--tree"}, 2},
        {{"--output", out, "--file", "no-equals-sign"}, 2},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(runPacker(c.arguments), c.exitCode) << c.arguments.joinIntoString(" ");
        // The cases share this output path, so a package left by one of them would fail the later
        // ones too.
        EXPECT_FALSE(output.exists()) << c.arguments.joinIntoString(" ");
        EXPECT_FALSE(output.getSiblingFile("test.vrb.partial").exists());
    }
}

} // namespace
} // namespace velmora
