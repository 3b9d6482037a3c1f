/*
 * Tests the recolouring of SVG icons and the search for drawables by name. The fixture's tests
 * load small SVGs through a holder over a package built in memory, and check the results both by
 * the fills of the shapes and by drawn pixels. They also check that recolouring leaves the
 * holder's cached drawable as it was. The last test builds a tree of drawables by hand and runs
 * the finder and its actions on it.
 */
#include "tests/ui/resources/package_lookup.h"
#include "ui/resources/drawable_finder.h"
#include "ui/resources/recoloured_icon.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora
{
namespace
{

using test::PackageLookup;
using test::PackageTree;

// A green frame, and an icon of three red shapes, one of them in a group of its own.
constexpr const char* framedIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
  <rect id="frame" x="0" y="0" width="20" height="20" fill="#00ff00"/>
  <g id="icon">
    <rect x="2" y="2" width="6" height="6" fill="#ff0000"/>
    <path d="M12 2 L18 2 L18 8 Z" fill="#ff0000"/>
    <g><circle cx="5" cy="15" r="3" fill="#ff0000"/></g>
  </g>
</svg>)";

// Its group has another id than "icon", so there is nothing here to recolour.
constexpr const char* plainIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
  <rect id="frame" x="0" y="0" width="20" height="20" fill="#00ff00"/>
  <g id="glyph"><rect x="2" y="2" width="6" height="6" fill="#ff0000"/></g>
</svg>)";

const juce::Colour red(0xffff0000);
const juce::Colour green(0xff00ff00);
const juce::Colour blue(0xff0000ff);

/// The fill colours of every shape below `drawable`, depth first.
std::vector<juce::Colour> fills(const juce::Component& drawable)
{
    std::vector<juce::Colour> result;
    // A shape's own fill goes in before those of its children, and groups add none, so framedIcon
    // as loaded gives green, red, red, red.
    if (const auto* shape = dynamic_cast<const juce::DrawableShape*>(&drawable))
        result.push_back(shape->getFill().colour);
    for (const juce::Component* child : drawable.getChildren())
        for (const juce::Colour colour : fills(*child))
            result.push_back(colour);
    return result;
}

// The frame of both icons fills their 20 by 20 canvas, so stretching to a 20 by 20 image keeps the
// scale at 1, and x and y are coordinates of the SVG.
juce::Colour pixel(const juce::Drawable& drawable, int x, int y)
{
    juce::Image image(juce::Image::ARGB, 20, 20, true);
    juce::Graphics g(image);
    drawable.drawWithin(g, {0.0f, 0.0f, 20.0f, 20.0f}, juce::RectanglePlacement::stretchToFit,
                        1.0f);
    return image.getPixelAt(x, y);
}

class RecolourTest : public ::testing::Test
{
protected:
    RecolourTest()
    {
        PackageTree tree;
        tree.file("framed.svg", framedIcon).file("plain.svg", plainIcon).file("bad.svg", "no");
        // Built in place, because the lookup passed to the holder captures the address of the
        // PackageLookup, which must not move afterwards.
        packages_.emplace(tree);
        holder_.emplace(packages_->lookup());
    }

    // The order of the members matters: they are destroyed in reverse, so the holder goes before
    // the packages its lookup points into, and JUCE is shut down last.
    juce::ScopedJuceInitialiser_GUI juce_;
    std::optional<PackageLookup> packages_;
    std::optional<SvgResourceHolder> holder_;
};

TEST_F(RecolourTest, FillsEveryShapeOfTheIconAndNothingElse)
{
    const std::unique_ptr<juce::Drawable> icon =
        loadRecolouredIcon(*holder_, "framework/framed.svg", blue);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(fills(*icon), (std::vector<juce::Colour>{green, blue, blue, blue}));
    // One point inside each red shape: the rectangle, the triangle and the circle in its nested
    // group. The fourth point, (15, 15), lies on the frame alone.
    EXPECT_EQ(pixel(*icon, 4, 4), blue);
    EXPECT_EQ(pixel(*icon, 17, 3), blue);
    EXPECT_EQ(pixel(*icon, 5, 15), blue);
    EXPECT_EQ(pixel(*icon, 15, 15), green);

    // The cached drawable and later copies keep their colours.
    EXPECT_EQ(fills(*holder_->get("framework/framed.svg")),
              (std::vector<juce::Colour>{green, red, red, red}));
    EXPECT_EQ(fills(*loadRecolouredIcon(*holder_, "framework/framed.svg", green)),
              (std::vector<juce::Colour>{green, green, green, green}));
}

TEST_F(RecolourTest, AnSvgWithoutAnIconKeepsItsColours)
{
    const std::unique_ptr<juce::Drawable> copy =
        loadRecolouredIcon(*holder_, "framework/plain.svg", blue);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(fills(*copy), (std::vector<juce::Colour>{green, red}));
    EXPECT_EQ(pixel(*copy, 4, 4), red);

    // A file that is present but no SVG gives null, while a path that is not in the package
    // throws.
    EXPECT_EQ(loadRecolouredIcon(*holder_, "framework/bad.svg", blue), nullptr);
    EXPECT_THROW(loadRecolouredIcon(*holder_, "framework/none.svg", blue), std::runtime_error);
}

/// Records the drawables it is applied to, and answers `result`.
struct RecordingAction : drawablefinder::Action
{
    explicit RecordingAction(bool answer) : result(answer) {}
    bool apply(juce::Drawable* drawable) override
    {
        applied.push_back(drawable);
        return result;
    }
    bool result;
    std::vector<juce::Drawable*> applied;
};

TEST(DrawableFinder, FindsTheFirstNamedDrawableDepthFirst)
{
    // root{a{b1, c}, b2}: the "b" inside "a" comes first, though "b2" is higher up. Children
    // are declared after their parents, so that they leave them first.
    juce::DrawableComposite root;
    juce::DrawableComposite a;
    juce::DrawableComposite b1Group;
    juce::DrawablePath cPath;
    juce::DrawablePath b2Path;
    juce::Drawable* const b1 = &b1Group;
    juce::DrawablePath* const c = &cPath;
    juce::DrawablePath* const b2 = &b2Path;
    root.setName("root");
    a.setName("a");
    b1->setName("b");
    c->setName("c");
    b2->setName("b");
    // A DrawableComposite deletes the children it still has when it is destroyed, which must not
    // happen to these local variables. Destroyed in reverse order, each child has already left its
    // parent by then.
    a.addChildComponent(b1);
    a.addChildComponent(c);
    root.addChildComponent(a);
    root.addChildComponent(b2);

    EXPECT_EQ(drawablefinder::findNamed(&root, "b"), b1);
    EXPECT_EQ(drawablefinder::findNamed(&root, "c"), c);
    // The drawable the search starts from is a candidate itself.
    EXPECT_EQ(drawablefinder::findNamed(&root, "root"), &root);
    EXPECT_EQ(drawablefinder::findNamed(&root, "d"), nullptr);
    EXPECT_EQ(drawablefinder::findNamed(nullptr, "b"), nullptr);

    RecordingAction yes(true);
    RecordingAction no(false);
    // With a match the result is the action's own answer; without one, or with a null root, it is
    // false.
    EXPECT_TRUE(drawablefinder::applyToNamed(&root, "b", yes));
    EXPECT_FALSE(drawablefinder::applyToNamed(&root, "c", no));
    EXPECT_FALSE(drawablefinder::applyToNamed(&root, "d", yes));
    EXPECT_FALSE(drawablefinder::applyToNamed(nullptr, "b", yes));
    // The action was passed in three times but holds b1 alone: it is not applied without a match,
    // nor to b2, the second drawable of that name.
    EXPECT_EQ(yes.applied, (std::vector<juce::Drawable*>{b1}));
    EXPECT_EQ(no.applied, (std::vector<juce::Drawable*>{c}));

    // Fills all shapes, also after the first; a group without shapes gives false.
    drawablefinder::FillGroupAction fill(blue);
    // The search settles on the first "b" and does not go on to b2, which is a shape and could be
    // filled.
    EXPECT_FALSE(drawablefinder::applyToNamed(&root, "b", fill)); // b1 is an empty group
    // From the root the fill has to reach c, two levels down inside a, as well as b2 directly
    // below.
    EXPECT_TRUE(drawablefinder::applyToNamed(&root, "root", fill));
    EXPECT_EQ(c->getFill().colour, blue);
    EXPECT_EQ(b2->getFill().colour, blue);
}

} // namespace
} // namespace velmora
