/*
 * Tests FontHolder in three situations: its singleton over the built packages, a package without
 * the fonts, and font bytes that cannot be opened. The last two pack a small tree in memory and
 * give a holder of their own a lookup into it, so the singleton plays no part there. Failures are
 * expected as std::runtime_error with a message that names the font file.
 */
#include "base/resources/resource_manager.h"
#include "tests/ui/resources/package_lookup.h"
#include "ui/resources/font_holder.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora
{
namespace
{

using test::PackageLookup;
using test::PackageTree;

// The holder's own singleton: the packages come from beside this test program, where the
// build puts them as it does beside the standalone.
TEST(FontHolder, GivesTheThreeLatoFacesFromThePluginPackage)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    FontHolder* fonts = FontHolder::getInstance();
    ASSERT_NE(fonts, nullptr);

    const juce::Font light = fonts->getLight();
    const juce::Font regular = fonts->getRegular();
    const juce::Font semibold = fonts->getSemibold();
    const juce::String text = "Velmora ensemble 0123456789";
    // Zero lets the first face pass with any width at all; after that each face must be wider than
    // the one before, so the list has to stay in order of weight.
    float previousWidth = 0.0f;
    for (const auto& [font, style] : {std::pair{light, "Light"}, std::pair{regular, "Regular"},
                                      std::pair{semibold, "Semibold"}})
    {
        EXPECT_EQ(font.getHeight(), 11.5f);
        ASSERT_NE(font.getTypefacePtr(), nullptr);
        EXPECT_EQ(font.getTypefacePtr()->getName(), "Lato");
        EXPECT_EQ(font.getTypefacePtr()->getStyle(), style);
        // Heavier faces set the same text wider.
        const float width = font.getStringWidthFloat(text);
        EXPECT_GT(width, previousWidth) << style;
        previousWidth = width;
    }
    // Compares pointers: a second call gives the same typeface object, not just an equal one.
    EXPECT_EQ(fonts->getRegular().getTypefacePtr(), regular.getTypefacePtr());
}

TEST(FontHolder, AMissingFontThrowsAndIsTriedAgain)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    PackageTree tree;
    // The package exists and holds a file, so the lookup fails for the font's name and not for an
    // unknown package.
    tree.file("default.xml", "<Bank/>");
    PackageLookup packages(tree, "plugin");
    FontHolder fonts(packages.lookup());
    try
    {
        fonts.getRegular();
        FAIL() << "a font from nowhere";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Could not find file Font-Regular.ttf");
    }
    EXPECT_THROW(fonts.getSemibold(), std::runtime_error);
    EXPECT_THROW(fonts.getRegular(), std::runtime_error);
    // One lookup for each call: Regular, Semibold, Regular again. A remembered failure would leave
    // the count at 2.
    EXPECT_EQ(packages.calls, 3);
}

TEST(FontHolder, AFaceThatFreeTypeCannotOpenThrowsInsteadOfReachingJuce)
{
    // JUCE's typeface reads through a null face for such bytes; a damaged package brought
    // the first of these.
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::MemoryBlock package;
    ASSERT_TRUE(
        juce::File(VELMORA_PACKAGE_FOLDER).getChildFile("plugin.vrb").loadFileAsData(package));
    ResourceManager manager;
    manager.addPackage("plugin", package.getData(), package.getSize());
    const ResourceData regular = manager.getResourceData("plugin/Font-Regular.ttf");
    const std::string face(reinterpret_cast<const char*>(regular.data), regular.size);
    std::string foreignMagic = face;
    foreignMagic[0] = 'X';
    // A face that opens but has no character map: its "cmap" table renamed.
    std::string noMap = face;
    const auto cmap = noMap.find("cmap");
    // The table directory follows the 12-byte header with 16 bytes an entry, so a hit this early
    // is the table's tag and not the same letters in later data. If nothing is found, npos fails
    // the check too.
    ASSERT_LT(cmap, 512u);
    noMap[cmap] = 'x';
    // Four kinds of damage: no font at all, a wrong first byte, the 12-byte header with no table
    // directory after it, and a missing character map.
    for (const std::string& bytes :
         {std::string("not a font"), foreignMagic, face.substr(0, 12), noMap})
    {
        PackageTree tree;
        tree.file("Font-Regular.ttf", bytes);
        PackageLookup packages(tree, "plugin");
        FontHolder fonts(packages.lookup());
        try
        {
            fonts.getRegular();
            FAIL() << "a font from " << bytes.size() << " damaged bytes";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), "Could not read font plugin/Font-Regular.ttf");
        }
    }
}

} // namespace
} // namespace velmora
