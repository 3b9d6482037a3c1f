#include "tests/ui/resources/package_lookup.h"
#include "ui/resources/font_holder.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(fonts->getRegular().getTypefacePtr(), regular.getTypefacePtr());
}

TEST(FontHolder, AMissingFontThrowsAndIsTriedAgain)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    PackageTree tree;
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
    EXPECT_EQ(packages.calls, 3);
}

} // namespace
} // namespace velmora
