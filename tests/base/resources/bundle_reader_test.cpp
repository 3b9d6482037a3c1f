/*
 * Checks where a module's resource files are looked for, which depends on the module's own path,
 * and what a read returns or reports. The tests lay out small bundles in a temporary folder, with
 * plain text in place of code, and read them back through `readModuleBundleResource`. Each test
 * makes its own folder, so files from one layout cannot satisfy another.
 */
#include "base/resources/bundle_reader.h"
#include "tests/base/resources/temporary_folder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace velmora
{
namespace
{

using test::TemporaryFolder;

// Suits text only, as `toString` decodes the bytes as UTF-8; the large binary file is compared as
// raw memory instead.
std::string text(const juce::MemoryBlock& block)
{
    return block.toString().toStdString();
}

// Gives the exception's message, or an empty string when the read succeeds, so a read that wrongly
// succeeds shows as a mismatch.
std::string readError(const juce::File& module, const juce::String& name)
{
    try
    {
        readModuleBundleResource(module, name, "vrb");
        return {};
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
}

TEST(BundleReader, ReadsFromWhereEachFormatKeepsItsResources)
{
    // Folders relative to the module's own folder.
    struct Case
    {
        const char* module;
        const char* resources;
        // Places that must not be searched for this module, though some of them are right for
        // other layouts.
        std::vector<const char*> ignored;
    };
    // The .bundle case has the same inner path as .vst3, .component and .dpm but reads from
    // Velmora_resources, so the extension decides and not the depth alone.
    const Case cases[] = {
        {"Velmora.lv2/libVelmora.so",
         ".",
         {"../Resources", "Velmora_resources", "../share/velmora"}},
        {"Velmora.vst3/Contents/x86_64-linux/Velmora.so",
         "../Resources",
         {".", "Velmora_resources", "../share/velmora"}},
        {"Velmora.component/Contents/x86_64-linux/Velmora.so",
         "../Resources",
         {".", "Velmora_resources", "../share/velmora"}},
        {"Velmora.dpm/Contents/x86_64-linux/Velmora.so",
         "../Resources",
         {".", "Velmora_resources", "../share/velmora"}},
        {"Velmora.bundle/Contents/x86_64-linux/Velmora.so", "Velmora_resources", {"../Resources"}},
        {"Standalone/Velmora", "Velmora_resources", {".", "../Resources"}},
        {"bin/Velmora", "../share/velmora", {".", "../Resources"}},
    };
    for (const Case& c : cases)
    {
        const TemporaryFolder temporary;
        const juce::File module = temporary.write(c.module, "code");
        const juce::File folder = module.getParentDirectory();
        folder.getChildFile(c.resources).createDirectory();
        // The file holds the case's own module path, so a failed comparison names the case.
        folder.getChildFile(c.resources).getChildFile("plugin.vrb").replaceWithText(c.module);
        for (const char* ignored : c.ignored)
        {
            folder.getChildFile(ignored).createDirectory();
            // This name exists only in the ignored folders: a search that strayed there would
            // return "wrong" instead of failing.
            folder.getChildFile(ignored).getChildFile("framework.vrb").replaceWithText("wrong");
        }
        EXPECT_EQ(text(readModuleBundleResource(module, "plugin", "vrb")), c.module);
        EXPECT_EQ(readError(module, "framework"), "Could not open resource file") << c.module;
    }
}

TEST(BundleReader, APackageBesideTheProgramComesBeforeAnInstalledOne)
{
    const TemporaryFolder temporary;
    const juce::File program = temporary.write("prefix/bin/Velmora", "code");
    temporary.write("prefix/share/velmora/plugin.vrb", "installed");
    EXPECT_EQ(text(readModuleBundleResource(program, "plugin", "vrb")), "installed");
    // Added after a successful read of the installed copy, so the earlier answer must not be
    // reused.
    temporary.write("prefix/bin/Velmora_resources/plugin.vrb", "beside");
    EXPECT_EQ(text(readModuleBundleResource(program, "plugin", "vrb")), "beside");
}

TEST(BundleReader, ReadsWholeFilesOfAnySize)
{
    const TemporaryFolder temporary;
    const juce::File module = temporary.write("Velmora.lv2/libVelmora.so", "code");
    temporary.write("Velmora.lv2/empty.vrb", "");
    // An empty file is a valid resource, not an error.
    EXPECT_EQ(readModuleBundleResource(module, "empty", "vrb").getSize(), 0u);

    // An odd size, 3,145,735 bytes, so reading in blocks of any even size ends with a partial one.
    std::string large(3 * 1024 * 1024 + 7, '\0');
    // `i * 31` alone repeats every 256 bytes; adding `i / 4096` shifts the pattern from one
    // 4096-byte stretch to the next, so neighbouring stretches read twice or swapped would show.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 31 + i / 4096);
    temporary.write("Velmora.lv2/large.vrb", large);
    const juce::MemoryBlock read = readModuleBundleResource(module, "large", "vrb");
    // Stops the test on a mismatch, as memcmp would read past the end of a shorter block.
    ASSERT_EQ(read.getSize(), large.size());
    EXPECT_EQ(std::memcmp(read.getData(), large.data(), large.size()), 0);
}

TEST(BundleReader, SaysWhatItCannotOpen)
{
    const TemporaryFolder temporary;
    // Nothing has been written yet, so the module itself is missing, which has its own message.
    EXPECT_EQ(readError(temporary.folder().getChildFile("Velmora.lv2/libVelmora.so"), "plugin"),
              "Could not open bundle");
    EXPECT_EQ(readError(juce::File(), "plugin"), "Could not open bundle");

    const juce::File module = temporary.write("Velmora.lv2/libVelmora.so", "code");
    EXPECT_EQ(readError(module, "plugin"), "Could not open resource file");
    // A directory with the resource's name exists but cannot be read as a file.
    temporary.folder().getChildFile("Velmora.lv2/plugin.vrb").createDirectory();
    EXPECT_EQ(readError(module, "plugin"), "Could not open resource file");
}

TEST(BundleReader, NamesTheBundleByTheMakersReverseDomain)
{
    EXPECT_EQ(bundleIdentifier(), "com.tavrin.velmora");
}

} // namespace
} // namespace velmora
