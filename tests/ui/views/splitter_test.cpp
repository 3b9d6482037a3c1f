/*
 * Checks how a splitter divides an area between two panes and a bar, and how a view paints a
 * drawing stretched over its bounds. SplitPanel plays the parent: resized() gives its area to the
 * layout, which places the three children, while the bar works on that same layout and moves its
 * position when dragged. Drags are simulated with mouse events on the bar, and the resulting
 * bounds are compared with worked rectangles. Other tests use a layout without a panel to check
 * its limits, and the drawing tests probe the pixels of off-screen snapshots.
 */
#include "tests/ui/mouse_events.h"
#include "ui/resources/svg_resource_holder.h"
#include "ui/views/splitter.h"
#include "ui/views/svg.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora
{
namespace
{

using Rect = juce::Rectangle<int>;

/// Lays out two panes and the bar as a parent of a splitter does.
class SplitPanel final : public juce::Component
{
public:
    explicit SplitPanel(const SplitterLayout& initial) : layout(initial)
    {
        addAndMakeVisible(first);
        addAndMakeVisible(bar);
        addAndMakeVisible(second);
    }

    void resized() override
    {
        // The layout has to know the area before it can limit the position and place the children.
        layout.setBounds(getLocalBounds());
        layout.layOut(first, bar, second);
    }

    /// Presses in the bar's middle and drags through the distances along the split.
    void drag(const std::vector<int>& distances)
    {
        const juce::Point<float> start = bar.getLocalBounds().getCentre().toFloat();
        bar.mouseDown(test::mouseEvent(bar, start, start));
        // Each distance is counted from the press, not from the previous step. drag() does no
        // layout itself, so correct bounds afterwards show that dragging the bar brought one
        // about.
        for (const int distance : distances)
        {
            const juce::Point<float> by = layout.getOrientation() == SplitterLayout::kStacked
                                              ? juce::Point<float>(0.0f, float(distance))
                                              : juce::Point<float>(float(distance), 0.0f);
            bar.mouseDrag(test::mouseEvent(bar, start + by, start));
        }
    }

    // Declared before the bar, which is built on it and shares it: a drag changes the position in
    // this very object.
    SplitterLayout layout;
    juce::Component first;
    SplitterBar bar{layout};
    juce::Component second;
};

TEST(Splitter, ADragMovesTheBarWithinTheArea)
{
    using L = SplitterLayout;
    // The position is the size of the first pane, measured from the anchored end. Dragging down
    // from 50 by 10 and then 30 gives 50 + 30 = 80. Anchored at the end, -30 also gives 80, but
    // the first pane then lies at 120 to 200, the bar at 116 and the second pane above it. Beyond
    // either end the position stops at 0 or at 200 - 4 = 196, so the bar stays whole.
    const struct
    {
        const char* name;
        int orientation;
        int anchor;
        std::vector<int> distances;
        Rect first, bar, second;
    } cases[] = {
        // A 100 by 200 panel split along y, a 200 by 100 one along x; bar 4, position 50.
        {"down",
         L::kStacked,
         L::kAnchorStart,
         {10, 30},
         {0, 0, 100, 80},
         {0, 80, 100, 4},
         {0, 84, 100, 116}},
        {"beyond the end",
         L::kStacked,
         L::kAnchorStart,
         {1000},
         {0, 0, 100, 196},
         {0, 196, 100, 4},
         {0, 200, 100, 0}},
        {"before the start",
         L::kStacked,
         L::kAnchorStart,
         {-1000},
         {0, 0, 100, 0},
         {0, 0, 100, 4},
         {0, 4, 100, 196}},
        {"up, anchored at the end",
         L::kStacked,
         L::kAnchorEnd,
         {-30},
         {0, 120, 100, 80},
         {0, 116, 100, 4},
         {0, 0, 100, 116}},
        {"right",
         L::kSideBySide,
         L::kAnchorStart,
         {20},
         {0, 0, 70, 100},
         {70, 0, 4, 100},
         {74, 0, 126, 100}},
        {"left, anchored at the end",
         L::kSideBySide,
         L::kAnchorEnd,
         {-20},
         {130, 0, 70, 100},
         {126, 0, 4, 100},
         {0, 0, 126, 100}},
        {"right beyond the end, anchored at the end",
         L::kSideBySide,
         L::kAnchorEnd,
         {1000},
         {200, 0, 0, 100},
         {196, 0, 4, 100},
         {0, 0, 196, 100}},
    };
    for (const auto& c : cases)
    {
        SplitPanel panel(SplitterLayout(c.orientation, 4, 50, c.anchor));
        // The first setSize() calls resized(), so the children are in place before the drag
        // starts.
        panel.setSize(c.orientation == L::kStacked ? 100 : 200,
                      c.orientation == L::kStacked ? 200 : 100);
        panel.drag(c.distances);
        EXPECT_EQ(panel.first.getBounds(), c.first) << c.name;
        EXPECT_EQ(panel.bar.getBounds(), c.bar) << c.name;
        EXPECT_EQ(panel.second.getBounds(), c.second) << c.name;
    }
}

TEST(Splitter, AnAreaThinnerThanTheBarIsAllBar)
{
    for (const int anchor : {SplitterLayout::kAnchorStart, SplitterLayout::kAnchorEnd})
    {
        SplitterLayout layout(SplitterLayout::kStacked, 6, 40, anchor);
        // The area is 4 high and the bar asks for 6, so the bar shrinks to 4 and the position to
        // 0, whichever end is the anchor. The origin away from zero shows that the children are
        // placed relative to the area.
        layout.setBounds({10, 20, 100, 4});
        EXPECT_EQ(layout.getPosition(), 0);
        juce::Component first, bar, second;
        layout.layOut(first, bar, second);
        EXPECT_EQ(first.getHeight(), 0) << anchor;
        EXPECT_EQ(bar.getBounds(), Rect(10, 20, 100, 4)) << anchor;
        EXPECT_EQ(second.getHeight(), 0) << anchor;

        // The request is kept: a larger area gives it back.
        layout.setBounds({10, 20, 100, 100});
        // The limit of 0 applied only to the position in use. With 100 - 6 = 94 pixels to spare,
        // the requested 40 fits again.
        EXPECT_EQ(layout.getPosition(), 40);
    }
}

TEST(Splitter, PositionsAreNeverNegativeAndTheBarShowsItsAxis)
{
    // A negative request is raised to 0 when it is stored, in the constructor as in setPosition(),
    // and not just when it is used.
    SplitterLayout layout(SplitterLayout::kSideBySide, 4, -10, SplitterLayout::kAnchorStart);
    EXPECT_EQ(layout.getRequestedPosition(), 0);
    layout.setBounds({0, 0, 50, 10});
    layout.setPosition(-3);
    EXPECT_EQ(layout.getPosition(), 0);
    // Within the limit of 50 - 4 = 46, so it is taken as it is.
    layout.setPosition(20);
    EXPECT_EQ(layout.getPosition(), 20);

    SplitterBar sideBySide(layout);
    EXPECT_EQ(sideBySide.getMouseCursor(),
              juce::MouseCursor(juce::MouseCursor::LeftRightResizeCursor));
    SplitterLayout stacked(SplitterLayout::kStacked, 4, 0, SplitterLayout::kAnchorStart);
    SplitterBar upDown(stacked);
    EXPECT_EQ(upDown.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::UpDownResizeCursor));
}

// A drawing of exactly known size, so the aspect ratio and the covered pixels can be worked out.
// The caller owns the result.
std::unique_ptr<juce::Drawable> filledRectangle(float width, float height)
{
    auto drawable = std::make_unique<juce::DrawablePath>();
    juce::Path path;
    path.addRectangle(0.0f, 0.0f, width, height);
    drawable->setPath(path);
    drawable->setFill(juce::Colours::red);
    return drawable;
}

TEST(SvgView, DrawsItsDrawableStretchedOverItsBounds)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    Svg wide(filledRectangle(200.0f, 100.0f));
    // Height divided by width: 100 / 200.
    EXPECT_DOUBLE_EQ(wide.getAspectRatio(), 0.5);

    // Stretched into a square, the wide drawing covers all of it.
    wide.setSize(30, 30);
    const juce::Image image = wide.createComponentSnapshot(wide.getLocalBounds(), true, 1.0f);
    // The four corners and the centre. If the drawing kept its proportions, it would cover only 15
    // of the 30 rows and leave corners transparent.
    for (const auto& [x, y] : {std::pair{0, 0}, {29, 0}, {0, 29}, {29, 29}, {15, 15}})
    {
        // The far edges are antialiased by a hair.
        const juce::Colour pixel = image.getPixelAt(x, y);
        EXPECT_GE(pixel.getAlpha(), 0xf0) << x << "," << y;
        // Alpha has been checked above, so it is set to full here and only the colour is compared.
        EXPECT_EQ(pixel.withAlpha(1.0f), juce::Colours::red) << x << "," << y;
    }

    // Without a drawable the ratio is 0, with no division by a missing width, and painting leaves
    // the view transparent.
    Svg none(nullptr);
    EXPECT_EQ(none.getAspectRatio(), 0.0);
    none.setSize(10, 10);
    EXPECT_EQ(none.createComponentSnapshot(none.getLocalBounds(), true, 1.0f).getPixelAt(5, 5),
              juce::Colours::transparentBlack);

    // The product's logo is wider than high.
    const Svg logo(SvgResourceHolder::getInstance()->createCopy("plugin/logo.svg"));
    // The lower bound also rules out the 0 that a view without a drawable reports, so a logo that
    // failed to load is noticed.
    EXPECT_GT(logo.getAspectRatio(), 0.05);
    EXPECT_LT(logo.getAspectRatio(), 1.0);
}

} // namespace
} // namespace velmora
