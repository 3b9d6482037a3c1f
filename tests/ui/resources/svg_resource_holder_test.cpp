/*
 * Checks how the SVG holder turns package bytes into drawables, what it remembers and what it
 * refuses. A small package is built in memory, and its lookup counts the calls that reach it,
 * which is how the tests tell a cached answer from a new lookup. Parsed drawings and refused
 * documents are both remembered after one lookup, while a missing file throws each time and is
 * looked up again. The last test runs a table of documents, each through a holder of its own, to
 * fix which SVG features and sizes are accepted.
 */
#include "tests/ui/resources/package_lookup.h"
#include "ui/resources/svg_resource_holder.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::PackageLookup;
using test::PackageTree;

// The root has two children, the frame and the group. The group is therefore child 1, and its id
// becomes the component name that the copy test looks for.
constexpr const char* twoShapes = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
  <rect id="frame" x="0" y="0" width="20" height="20" fill="#00ff00"/>
  <g id="icon"><rect x="2" y="2" width="6" height="6" fill="#ff0000"/></g>
</svg>)";

// Encodes a valid picture, so the holder meets a well-formed file of another kind and not just
// random bytes.
std::string pngBytes()
{
    juce::Image image(juce::Image::ARGB, 8, 8, true);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return {static_cast<const char*>(out.getData()), out.getDataSize()};
}

// Wraps one rectangle in the given number of groups. The tests expect 20 to be drawn and 80 to be
// refused, so the holder's depth limit has to lie between them.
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
    // The lookup and the holder are optionals because the package tree must be filled before
    // either can be made.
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
    // Declared after the packages, so it is destroyed first and its lookup never outlives what it
    // reads from.
    std::optional<SvgResourceHolder> holder_;
};

TEST_F(SvgHolderTest, ParsesAnSvgOnceAndHandsOutCopies)
{
    const juce::DrawableComposite* cached = holder_->get("framework/icon.svg");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->getNumChildComponents(), 2);
    // The same pointer comes back and the count stays at 1, so callers share one cached drawable
    // and must not change it. Those that need their own use createCopy.
    EXPECT_EQ(holder_->get("framework/icon.svg"), cached);
    EXPECT_EQ(packages_->calls, 1);

    const std::unique_ptr<juce::Drawable> copy = holder_->createCopy("framework/icon.svg");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), cached);
    EXPECT_NE(dynamic_cast<juce::DrawableComposite*>(copy.get()), nullptr);
    EXPECT_EQ(copy->getNumChildComponents(), 2);
    EXPECT_EQ(copy->getChildComponent(1)->getName(), "icon");
    // The copy was made from the cached drawable, without another lookup.
    EXPECT_EQ(packages_->calls, 1);

    EXPECT_NE(holder_->get("framework/shallow.svg"), nullptr);
}

TEST_F(SvgHolderTest, KeepsWhatIsNoSvgDocumentAsNull)
{
    for (const char* path : {"framework/picture.png", "framework/text.svg", "framework/page.svg",
                             "framework/doctype.svg", "framework/deep.svg"})
    {
        // The counter runs on across the paths, so each one is measured from its own start. Three
        // requests for a refused document may add just one lookup.
        const int callsBefore = packages_->calls;
        EXPECT_EQ(holder_->get(path), nullptr) << path;
        EXPECT_EQ(holder_->get(path), nullptr) << path;
        EXPECT_EQ(holder_->createCopy(path), nullptr) << path;
        EXPECT_EQ(packages_->calls, callsBefore + 1) << path << " was looked up again";
    }
}

TEST_F(SvgHolderTest, AMissingSvgThrowsAndIsLookedUpAgain)
{
    // Unlike a refused document, a failed lookup is not remembered. This call and the createCopy
    // below each reach the packages, which gives the count of 2 at the end.
    EXPECT_THROW(holder_->get("framework/missing.svg"), std::runtime_error);
    try
    {
        holder_->createCopy("framework/missing.svg");
        FAIL() << "copied a missing SVG";
    }
    catch (const std::runtime_error& error)
    {
        // The message carries the file name without the package prefix.
        EXPECT_STREQ(error.what(), "Could not find file missing.svg");
    }
    EXPECT_EQ(packages_->calls, 2);
}

TEST(SvgHolder, RefusesWhatJuceCannotDrawSafelyAndKeepsTheProductsKindOfIcon)
{
    // JUCE keeps drawable bounds in integers and overflows them; the first case is what a
    // damaged icon from the fuzzer came down to.
    const juce::ScopedJuceInitialiser_GUI juce;
    // The root tag is left open so that a case can add attributes to it, such as a viewBox, before
    // closing it.
    const std::string open =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16")svg";
    struct Case
    {
        std::string svg;
        // False means get returns null; a refused document does not throw.
        bool drawn;
    };
    // Limits apply to the result of transforms, not just to written numbers. Two nested scales of
    // 1000 multiply to 1000000, and a 0.001 wide viewBox shown at 16 scales by 16000. The accepted
    // case may still leave its 16 by 16 box: its rectangle ends at 13 + 0.5 + 9 = 22.5, and its
    // path reaches 100.
    const Case cases[] = {
        {open + R"svg(><path d="M3 7 V766666666666666666666666666 Z"/></svg>)svg", false},
        {open + R"svg(><path d="M3 7 H1001 Z"/></svg>)svg", false},
        // JUCE's path reader steps past the end of these.
        {open + R"svg(><path d="v"/></svg>)svg", false},
        {open + R"svg(><path d="M1 1 H"/></svg>)svg", false},
        {open + R"svg(><path d="M1 1 L2"/></svg>)svg", false},
        {open + R"svg(><path d="M1 1 A1 1 0 0 1N10"/></svg>)svg", false},
        {open + R"svg(><path d="M3 7 H1e999 Z"/></svg>)svg", false},
        {open + R"svg( viewBox="0 0 0.001 0.001"><rect width="1" height="1"/></svg>)svg", false},
        {open + R"svg(><g transform="scale(1000)"><g transform="scale(1000)">)svg"
                R"svg(<rect width="9" height="9"/></g></g></svg>)svg",
         false},
        {open +
             R"svg(><g transform="matrix(900 0 0 900 0 0)"><rect width="9" height="9"/></g></svg>)svg",
         false},
        {open + R"svg(><rect id="r" width="9" height="9"/><use href="#r"/></svg>)svg", false},
        {open +
             R"svg(><image width="9" height="9" href="data:image/png;base64,iVBORw0KGgo="/></svg>)svg",
         false},
        {open + R"svg(><svg width="9" height="9"><rect width="9" height="9"/></svg></svg>)svg",
         false},
        {open +
             R"svg( viewBox="0 0 16 16"><g id="icon123456" fill="#e1e2e3">)svg"
             R"svg(<g transform="translate(13 0)"><rect x="0.5" y="-2" width="9" height="9"/>)svg"
             R"svg(<path d="M.5 1e2 L 3,4 Z"/></g></g></svg>)svg",
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.svg);
        // Every case uses the same path, so it needs its own holder; a shared one would answer
        // from its cache.
        PackageTree tree;
        tree.file("icon.svg", c.svg);
        PackageLookup packages(tree);
        SvgResourceHolder holder(packages.lookup());
        EXPECT_EQ(holder.get("framework/icon.svg") != nullptr, c.drawn);
    }
}

} // namespace
} // namespace velmora
