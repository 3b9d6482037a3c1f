#include "tests/ui/resources/package_lookup.h"
#include "ui/resources/svg_resource_holder.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::PackageLookup;
using test::PackageTree;

constexpr const char* twoShapes = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
  <rect id="frame" x="0" y="0" width="20" height="20" fill="#00ff00"/>
  <g id="icon"><rect x="2" y="2" width="6" height="6" fill="#ff0000"/></g>
</svg>)";

std::string pngBytes()
{
    juce::Image image(juce::Image::ARGB, 8, 8, true);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return {static_cast<const char*>(out.getData()), out.getDataSize()};
}

std::string deeplyNested(int depth)
{
    std::string text = R"(<svg xmlns="http://www.w3.org/2000/svg">)";
    for (int i = 0; i < depth; ++i)
        text += "<g>";
    text += R"(<rect width="1" height="1"/>)";
    for (int i = 0; i < depth; ++i)
        text += "</g>";
    return text + "</svg>";
}

class SvgHolderTest : public ::testing::Test
{
protected:
    SvgHolderTest()
    {
        PackageTree tree;
        tree.file("icon.svg", twoShapes)
            .file("picture.png", pngBytes())
            .file("text.svg", "no markup at all")
            .file("page.svg", "<html><body/></html>")
            .file("doctype.svg", R"(<!DOCTYPE svg [<!ENTITY a "b">]><svg width="1" height="1"/>)")
            .file("deep.svg", deeplyNested(80))
            .file("shallow.svg", deeplyNested(20));
        packages_.emplace(tree);
        holder_.emplace(packages_->lookup());
    }

    juce::ScopedJuceInitialiser_GUI juce_;
    std::optional<PackageLookup> packages_;
    std::optional<SvgResourceHolder> holder_;
};

TEST_F(SvgHolderTest, ParsesAnSvgOnceAndHandsOutCopies)
{
    const juce::DrawableComposite* cached = holder_->get("framework/icon.svg");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->getNumChildComponents(), 2);
    EXPECT_EQ(holder_->get("framework/icon.svg"), cached);
    EXPECT_EQ(packages_->calls, 1);

    const std::unique_ptr<juce::Drawable> copy = holder_->createCopy("framework/icon.svg");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), cached);
    EXPECT_NE(dynamic_cast<juce::DrawableComposite*>(copy.get()), nullptr);
    EXPECT_EQ(copy->getNumChildComponents(), 2);
    EXPECT_EQ(copy->getChildComponent(1)->getName(), "icon");
    EXPECT_EQ(packages_->calls, 1);

    EXPECT_NE(holder_->get("framework/shallow.svg"), nullptr);
}

TEST_F(SvgHolderTest, KeepsWhatIsNoSvgDocumentAsNull)
{
    for (const char* path : {"framework/picture.png", "framework/text.svg", "framework/page.svg",
                             "framework/doctype.svg", "framework/deep.svg"})
    {
        const int callsBefore = packages_->calls;
        EXPECT_EQ(holder_->get(path), nullptr) << path;
        EXPECT_EQ(holder_->get(path), nullptr) << path;
        EXPECT_EQ(holder_->createCopy(path), nullptr) << path;
        EXPECT_EQ(packages_->calls, callsBefore + 1) << path << " was looked up again";
    }
}

TEST_F(SvgHolderTest, AMissingSvgThrowsAndIsLookedUpAgain)
{
    EXPECT_THROW(holder_->get("framework/missing.svg"), std::runtime_error);
    try
    {
        holder_->createCopy("framework/missing.svg");
        FAIL() << "copied a missing SVG";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Could not find file missing.svg");
    }
    EXPECT_EQ(packages_->calls, 2);
}

} // namespace
} // namespace velmora
