/*
 * Draws components, or calls the drawing methods directly, into images and reads single pixels
 * back; fonts, metrics and layout are compared as numbers. One test uses the shared instance with
 * the product's own resources. The others build an instance from small packages without the
 * product's fonts, with or without the drop arrow, so their results do not depend on the shipped
 * files. Snapshots are taken at scale 1, so pixel and component coordinates agree.
 */
#include "tests/ui/resources/package_lookup.h"
#include "ui/look_and_feel/vex_look_and_feel.h"
#include "ui/resources/font_holder.h"
#include "ui/resources/svg_resource_holder.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora
{
namespace
{

using test::PackageLookup;
using test::PackageTree;

juce::uint32 argb(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getARGB();
}

juce::uint8 alpha(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getAlpha();
}

juce::Image snapshot(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

// The last argument clears the image, so a pixel that no drawing touches has alpha 0. The checks
// for "nothing drawn here" depend on that.
juce::Image canvas(int width, int height)
{
    return juce::Image(juce::Image::ARGB, width, height, true);
}

/// A look-and-feel on packages without the product's fonts and with a drop arrow that is a
/// black 6 by 4 block, or without any icon.
class LookAndFeelTest : public ::testing::Test
{
protected:
    // The version without the arrow still holds another icon, so the look-up fails because the
    // name is absent and not because the package is empty.
    static PackageTree framework(bool withArrow)
    {
        PackageTree tree;
        if (withArrow)
            tree.file("drop.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"6\" "
                                  "height=\"4\"><rect x=\"0\" y=\"0\" width=\"6\" height=\"4\" "
                                  "fill=\"#000000\"/></svg>");
        else
            tree.file("other.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
        return tree;
    }

    // The order of these members matters: JUCE comes up first, and the packages are built before
    // the holders that look things up in them. Destruction runs the other way round.
    juce::ScopedJuceInitialiser_GUI juce;
    PackageLookup withArrow{framework(true)};
    PackageLookup withoutArrow{framework(false)};
    // Neither package holds a font, so the choice of package makes no difference here.
    FontHolder fonts{withoutArrow.lookup()};
    SvgResourceHolder arrows{withArrow.lookup()};
    SvgResourceHolder noIcons{withoutArrow.lookup()};
};

TEST_F(LookAndFeelTest, TheSingletonSetsThePaletteAndTheProductsFonts)
{
    VEXLookAndFeel* lnf = VEXLookAndFeel::getInstance();
    ASSERT_NE(lnf, nullptr);
    // A second call must return the same object, since components may keep pointing to it.
    EXPECT_EQ(VEXLookAndFeel::getInstance(), lnf);
    // It asks for native alert windows, which JUCE has none of here.
    EXPECT_FALSE(lnf->isUsingNativeAlertWindows());

    const std::pair<int, juce::uint32> palette[] = {
        {juce::TextButton::buttonColourId, 0xff5d5d5d},
        {juce::TextButton::buttonOnColourId, 0xff6686ae},
        {juce::TextEditor::highlightColourId, 0xff00acf4},
        {juce::TextEditor::focusedOutlineColourId, 0x8000acf4},
        {juce::Label::textColourId, 0xffffffff},
        {juce::ScrollBar::backgroundColourId, 0x00000000},
        {juce::ScrollBar::thumbColourId, 0xffa0a0a0},
        {juce::PopupMenu::highlightedBackgroundColourId, 0xff6686ae},
        {juce::AlertWindow::backgroundColourId, 0xff404040},
        {juce::ListBox::outlineColourId, 0xfff0f0f0},
        {0x1004502, 0xfff1c250},
        {0x1007000, 0xff484848},
    };
    for (const auto& [id, colour] : palette)
        EXPECT_EQ(lnf->findColour(id).getARGB(), colour) << std::hex << id;

    juce::Label label;
    const juce::Font regular = lnf->getLabelFont(label);
    // Name and style prove that the product's face was found; the fallback font used in the next
    // test would report another name.
    EXPECT_EQ(regular.getTypefacePtr()->getName(), "Lato");
    EXPECT_EQ(regular.getTypefacePtr()->getStyle(), "Regular");
    EXPECT_EQ(regular.getHeight(), 11.5f);
    const juce::Font menu = lnf->getPopupMenuFont();
    EXPECT_EQ(menu.getTypefacePtr()->getStyle(), "Semibold");
    EXPECT_EQ(menu.getHeight(), 13.5f);

    // The packages' drop arrow is drawn at the combo box's right end, on its background.
    juce::ComboBox box;
    box.setLookAndFeel(lnf);
    box.setBounds(0, 0, 80, 20);
    const juce::Image drawn = snapshot(box);
    const auto background = juce::Colour(0xfffafafa).darker(0.1f).getARGB();
    // The middle of the box must show plain background first, or counting the pixels that differ
    // from it would prove nothing.
    EXPECT_EQ(argb(drawn, 40, 10), background);
    // Counts the pixels in the 20 rightmost columns that differ from the background. The shipped
    // arrow's exact shape is left open; it just has to be there.
    int arrow = 0;
    for (int x = 60; x < 80; ++x)
        for (int y = 0; y < 20; ++y)
            arrow += argb(drawn, x, y) != background ? 1 : 0;
    EXPECT_GT(arrow, 0);
    box.setLookAndFeel(nullptr);
}

TEST_F(LookAndFeelTest, WithoutTheProductsFontsFallsBackToJucesFontAtTheSameHeight)
{
    VEXLookAndFeel lnf(fonts, noIcons);
    juce::Label label;
    juce::ComboBox box;
    // JUCE's default face at the label height, to compare the fallback with.
    const juce::Font fallback(11.5f);
    for (const juce::Font& font : {lnf.getLabelFont(label), lnf.getComboBoxFont(box),
                                   lnf.getAlertWindowMessageFont(), lnf.getAlertWindowFont()})
    {
        EXPECT_EQ(font.getTypefaceName(), fallback.getTypefaceName());
        EXPECT_EQ(font.getHeight(), 11.5f);
    }
    EXPECT_EQ(lnf.getPopupMenuFont().getHeight(), 13.5f);
    // The method returns a raw pointer that the caller owns.
    const std::unique_ptr<juce::Label> textBox(lnf.createComboBoxTextBox(box));
    EXPECT_EQ(textBox->getText(), "");
    EXPECT_EQ(textBox->getFont().getHeight(), 11.5f);

    // A toggle button still draws its box and text.
    juce::ToggleButton toggle("Sync");
    toggle.setLookAndFeel(&lnf);
    toggle.setBounds(0, 0, 80, 20);
    // Both snapshots come from the same button and differ in its toggle state, so whatever the
    // first has in addition is the tick.
    toggle.setToggleState(true, juce::dontSendNotification);
    const juce::Image ticked = snapshot(toggle);
    toggle.setToggleState(false, juce::dontSendNotification);
    const juce::Image plain = snapshot(toggle);
    // The box outline: 0.7 of 1.1 times 11.5 wide, from x 4.
    EXPECT_GT(alpha(plain, 4, 10), 0);
    // The outline is 0.7 * 1.1 * 11.5 = 8.855 wide and runs from x 4 to about 12.9. Columns 5 to
    // 11 therefore lie inside it, and extra coverage there belongs to the tick.
    int tickPixels = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 5; x < 12; ++x)
            tickPixels += alpha(ticked, x, y) > alpha(plain, x, y) ? 1 : 0;
    EXPECT_GT(tickPixels, 3);
    toggle.setLookAndFeel(nullptr);
}

TEST_F(LookAndFeelTest, DrawsTheComboBoxArrowWhenThePackagesHaveIt)
{
    VEXLookAndFeel lnf(fonts, arrows);
    juce::ComboBox box;
    box.setLookAndFeel(&lnf);
    box.setBounds(0, 0, 80, 20);
    const juce::Image image = snapshot(box);
    // The arrow fills (70, 8, 6, 4); beside it the background, darkened without focus.
    EXPECT_EQ(argb(image, 72, 9), 0xff000000);
    // The arrow covers rows 8 to 11, so row 14 in the same column is already background.
    EXPECT_EQ(argb(image, 72, 14), juce::Colour(0xfffafafa).darker(0.1f).getARGB());
    box.setLookAndFeel(nullptr);
}

TEST_F(LookAndFeelTest, MetricsOfScrollBarsTreesAndAlerts)
{
    VEXLookAndFeel lnf(fonts, noIcons);
    juce::TreeView tree;
    EXPECT_FALSE(lnf.areScrollbarButtonsVisible());
    EXPECT_EQ(lnf.getDefaultScrollbarWidth(), 16);
    EXPECT_FALSE(lnf.areLinesDrawnForTreeView(tree));
    EXPECT_EQ(lnf.getTreeViewIndentSize(tree), 16);
    EXPECT_EQ(lnf.getAlertWindowButtonHeight(), 23);

    // The shape must fill the square it was asked for, starting at the origin. The tolerance
    // allows for rounding in the float scaling.
    const juce::Rectangle<float> tick = lnf.getTickShape(20.0f).getBounds();
    EXPECT_NEAR(tick.getX(), 0.0f, 1e-3f);
    EXPECT_NEAR(tick.getY(), 0.0f, 1e-3f);
    EXPECT_NEAR(tick.getWidth(), 20.0f, 1e-3f);
    EXPECT_NEAR(tick.getHeight(), 20.0f, 1e-3f);
    EXPECT_TRUE(lnf.getTickShape(20.0f).contains(12.0f, 10.0f)); // on the long stroke
    EXPECT_FALSE(lnf.getTickShape(20.0f).contains(4.0f, 16.0f)); // below the short one
}

TEST_F(LookAndFeelTest, AScrollBar16WideHasARoundedThumb8Wide)
{
    VEXLookAndFeel lnf(fonts, noIcons);
    juce::ScrollBar bar(true);
    bar.setLookAndFeel(&lnf);
    juce::Image image = canvas(16, 200);
    {
        juce::Graphics g(image);
        // Called directly rather than through a snapshot, so that the thumb's start of 20 and
        // length of 100 are fixed by the test and not worked out by the bar. An inset of 4 on each
        // side turns them into 24 and 92, and the width of 16 into 8.
        lnf.drawScrollbar(g, bar, 0, 0, 16, 200, true, 20, 100, false, false);
    }
    // Thumb (4, 24, 8, 92), corner radius 4, on a clear track.
    EXPECT_EQ(argb(image, 8, 70), 0xffa0a0a0);
    // Columns 4 and 11 are the first and last of the thumb, and 3 and 12 are their neighbours
    // outside. Full alpha on one side and none on the other shows that the edges fall exactly
    // between pixels.
    for (const int x : {4, 11})
        EXPECT_EQ(alpha(image, x, 70), 0xff) << x;
    for (const int x : {3, 12})
        EXPECT_EQ(alpha(image, x, 70), 0) << x;
    EXPECT_EQ(alpha(image, 8, 23), 0);
    // Row 24 is the thumb's first, where the curve may leave the pixel partly covered. By row 28,
    // past the radius of 4, it must be solid.
    EXPECT_GT(alpha(image, 8, 24), 0);
    EXPECT_EQ(alpha(image, 8, 28), 0xff);
    EXPECT_LT(alpha(image, 4, 24), 0x80); // the rounded corner
    // The thumb ends at 24 + 92 = 116, so this is the first row below it.
    EXPECT_EQ(alpha(image, 8, 116), 0);
    bar.setLookAndFeel(nullptr);
}

TEST_F(LookAndFeelTest, AButtonConnectedOnTheLeftHasSquareLeftCorners)
{
    VEXLookAndFeel lnf(fonts, noIcons);
    juce::TextButton button;
    button.setLookAndFeel(&lnf);
    button.setBounds(0, 0, 40, 20);
    // Taken before the edges are connected, as the picture of a button with four round corners.
    const juce::Image rounded = snapshot(button);
    button.setConnectedEdges(juce::Button::ConnectedOnLeft);
    const juce::Image connected = snapshot(button);

    // Rows 1 and 18 mirror each other in a height of 20, as columns 1 and 38 do in a width of 40,
    // so the four points test the four corners alike.
    for (const int y : {1, 18})
    {
        EXPECT_EQ(argb(connected, 1, y), 0xff5d5d5d) << y;
        EXPECT_LT(alpha(connected, 38, y), 0x80) << y;
        EXPECT_LT(alpha(rounded, 1, y), 0x80) << y;
        EXPECT_LT(alpha(rounded, 38, y), 0x80) << y;
    }
    // The middle of the top edge is painted in full, so the low alpha at the corners comes from
    // the rounding and not from an empty margin.
    EXPECT_EQ(argb(rounded, 20, 1), 0xff5d5d5d);

    // Disabled, the colour is half transparent.
    button.setEnabled(false);
    // Half of 0xff is not a whole number, so a difference of 1 is allowed.
    EXPECT_NEAR(alpha(snapshot(button), 20, 1), 0x80, 1);
    button.setLookAndFeel(nullptr);
}

TEST_F(LookAndFeelTest, ATextEditorWithoutFocusIsDarkenedAndHasNoOutline)
{
    VEXLookAndFeel lnf(fonts, noIcons);
    juce::TextEditor editor;
    editor.setLookAndFeel(&lnf);
    editor.setBounds(0, 0, 60, 24);
    const juce::Image image = snapshot(editor);
    const juce::uint32 darkened = juce::Colour(0xfffafafa).darker(0.1f).getARGB();
    // Darkening by 0.1 divides a channel by 1.1: 0xfa is 250, and 250 / 1.1 is about 227, which is
    // 0xe3.
    EXPECT_EQ(darkened, juce::Colour(0xffe3e3e3).getARGB());
    // Two opposite corners and the middle: the same colour at all three leaves no room for an
    // outline or for rounded corners.
    for (const auto& [x, y] : {std::pair{0, 0}, {30, 12}, {59, 23}})
        EXPECT_EQ(argb(image, x, y), darkened) << x << "," << y;
    editor.setLookAndFeel(nullptr);
}

TEST_F(LookAndFeelTest, MenusAlertsAndTreesDrawFlat)
{
    VEXLookAndFeel lnf(fonts, noIcons);

    juce::Image menu = canvas(50, 40);
    {
        juce::Graphics g(menu);
        lnf.drawPopupMenuBackground(g, 50, 40);
    }
    // The two opposite corners show the border colour, and the middle shows the white fill.
    EXPECT_EQ(argb(menu, 0, 0), 0xffd3d3d3);
    EXPECT_EQ(argb(menu, 49, 39), 0xffd3d3d3);
    EXPECT_EQ(argb(menu, 25, 20), 0xffffffff);

    juce::Image triangles = canvas(40, 40);
    {
        juce::Graphics g(triangles);
        // The first call draws a closed item and the second an open one, 20 pixels to the right,
        // so the two do not overlap in the shared image.
        lnf.drawTreeviewPlusMinusBox(g, {0.0f, 0.0f, 20.0f, 40.0f}, juce::Colours::black, false,
                                     false);
        lnf.drawTreeviewPlusMinusBox(g, {20.0f, 0.0f, 20.0f, 40.0f}, juce::Colours::black, true,
                                     false);
    }
    // Each area shrinks to 12 by 20 from (4, 10) on; the triangles fill 12 by 12 squares
    // centred in them, from (4, 14) and (24, 14).
    EXPECT_EQ(argb(triangles, 6, 20), 0xfff0f0f0);  // the closed one's left edge
    EXPECT_EQ(alpha(triangles, 15, 15), 0);         // its tip is at the middle right
    EXPECT_EQ(argb(triangles, 30, 16), 0xfff0f0f0); // the open one's top
    EXPECT_EQ(alpha(triangles, 30, 27), 0);         // below its tip
    EXPECT_EQ(alpha(triangles, 10, 5), 0);          // nothing outside the shrunk area

    juce::Image resizer = canvas(10, 10);
    {
        juce::Graphics g(resizer);
        // The last two flags report the mouse as over the bar and dragging it. Even then it must
        // draw nothing, and so must the scroll bar button below, which goes into the same image.
        lnf.drawStretchableLayoutResizerBar(g, 10, 10, true, true, true);
        juce::ScrollBar bar(true);
        lnf.drawScrollbarButton(g, bar, 10, 10, 0, true, true, true);
    }
    EXPECT_EQ(alpha(resizer, 5, 5), 0);
}

TEST_F(LookAndFeelTest, LaysOutTheFileBrowser)
{
    VEXLookAndFeel lnf(fonts, noIcons);
    // Save mode with files selectable gives the browser a name box that can be typed into, which
    // is one of the four parts measured here.
    juce::FileBrowserComponent browser(
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
        juce::File::getSpecialLocation(juce::File::tempDirectory), nullptr, nullptr);
    // Set before the bounds, so that the layout made when the size changes already comes from this
    // look-and-feel.
    browser.setLookAndFeel(&lnf);
    browser.setBounds(0, 0, 400, 300);

    juce::Rectangle<int> pathBox, nameBox, upButton, list;
    // The browser's parts are recognised by their type. A child of another type, such as the label
    // beside the name box, falls through and is not measured.
    for (juce::Component* child : browser.getChildren())
    {
        if (dynamic_cast<juce::ComboBox*>(child) != nullptr)
            pathBox = child->getBounds();
        else if (dynamic_cast<juce::TextEditor*>(child) != nullptr)
            nameBox = child->getBounds();
        else if (dynamic_cast<juce::Button*>(child) != nullptr)
            upButton = child->getBounds();
        else if (dynamic_cast<juce::DirectoryContentsDisplayComponent*>(child) != nullptr)
            list = child->getBounds();
    }
    // The path box ends at 8 + 354 = 362, and the button follows after a gap of 6 and ends at 392,
    // leaving 8 on the right as on the left.
    EXPECT_EQ(pathBox, juce::Rectangle<int>(8, 4, 354, 22));
    EXPECT_EQ(upButton, juce::Rectangle<int>(368, 4, 24, 22));
    // From top to bottom: 4 + 22 + 4 = 30 starts the list, 30 + 240 + 4 = 274 starts the name box,
    // and 274 + 22 = 296 leaves 4 below it.
    EXPECT_EQ(list, juce::Rectangle<int>(8, 30, 384, 240));
    EXPECT_EQ(nameBox, juce::Rectangle<int>(58, 274, 334, 22));
    browser.setLookAndFeel(nullptr);
}

} // namespace
} // namespace velmora
