/*
 * Checks that the resources inside the built LV2, VST3 and standalone binaries equal the package
 * files in the build's package folder. For each module the test reads both resources back out of
 * the binary and compares them byte for byte with the files. It then opens the plugin package from
 * the extracted bytes and makes a typeface of each of the three fonts.
 */
#include "base/resources/bundle_reader.h"
#include "base/resources/resource_package.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <string>

namespace velmora
{
namespace
{

std::string bytesOf(const juce::MemoryBlock& block)
{
    return {static_cast<const char*>(block.getData()), block.getSize()};
}

std::string packedFile(const char* name)
{
    juce::MemoryBlock block;
    // A failed read is recorded but does not stop the test; the comparisons then run against
    // whatever the block holds.
    EXPECT_TRUE(juce::File(VELMORA_PACKAGE_FOLDER).getChildFile(name).loadFileAsData(block));
    return bytesOf(block);
}

// The bundles and the standalone of this build, each read as it reads itself: from its own
// module's file.
TEST(BuiltBundles, EachCarriesBothPackagesWithTheFonts)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const std::string framework = packedFile("framework.vrb");
    const std::string plugin = packedFile("plugin.vrb");
    for (const char* module : {VELMORA_LV2_MODULE, VELMORA_VST3_MODULE, VELMORA_STANDALONE})
    {
        SCOPED_TRACE(module);
        EXPECT_EQ(bytesOf(readModuleBundleResource(juce::File(module), "framework", "vrb")),
                  framework);
        // Kept in a variable so that the pointer handed to the package stays valid for the rest of
        // the loop body.
        const std::string bytes =
            bytesOf(readModuleBundleResource(juce::File(module), "plugin", "vrb"));
        EXPECT_EQ(bytes, plugin);

        const ResourcePackage package(bytes.data(), bytes.size());
        for (const auto& [file, style] :
             {std::pair{"Font-Light.ttf", "Light"}, std::pair{"Font-Regular.ttf", "Regular"},
              std::pair{"Font-Semibold.ttf", "Semibold"}})
        {
            const ResourceData data = package.find(file);
            const juce::Typeface::Ptr face =
                juce::Typeface::createSystemTypefaceFor(data.data, data.size);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->getName(), "Lato");
            EXPECT_EQ(face->getStyle(), style);
        }
    }
}

} // namespace
} // namespace velmora
