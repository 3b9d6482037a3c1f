/*
 * Paints and lays out JUCE widgets in one flat style, starting from a colour table that the
 * constructors load into the look-and-feel. Drawing methods mostly take their colours from the
 * widget, which falls back to that table, and then adjust them for focus, hover or disabled state.
 * Text and the combo box arrow go through three lookups that remember a failure, so a missing
 * resource costs one exception and later paints go straight to the fallback.
 */
#include "ui/look_and_feel/vex_look_and_feel.h"

#include "ui/resources/font_holder.h"
#include "ui/resources/svg_resource_holder.h"

#include <exception>

namespace velmora
{

JUCE_IMPLEMENT_SINGLETON(VEXLookAndFeel)

namespace
{
constexpr float kPopupMenuFontHeight = 13.5f;
constexpr float kButtonCornerSize = 4.0f;
const char* const kDropArrowPath = "framework/drop.svg";
} // namespace

// Leaves both holder pointers null, which sends each font and icon lookup to the shared holders at
// the time of drawing, not at construction.
VEXLookAndFeel::VEXLookAndFeel()
{
    setColours();
}

VEXLookAndFeel::VEXLookAndFeel(FontHolder& fonts, SvgResourceHolder& icons)
    : fonts_(&fonts), icons_(&icons)
{
    setColours();
}

VEXLookAndFeel::~VEXLookAndFeel()
{
    // Components still drawing with it fall back to JUCE's own look.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    // Clears the singleton pointer only when it points to this object, so destroying an instance
    // from `create` leaves the shared one registered.
    clearSingletonInstance();
}

void VEXLookAndFeel::installAsDefault()
{
    auto& desktop = juce::Desktop::getInstance();
    auto* look = getInstance();
    // Setting the default makes JUCE tell the desktop's components that their look has changed, so
    // a repeated call skips it.
    if (&desktop.getDefaultLookAndFeel() != look)
        desktop.setDefaultLookAndFeel(look);
}

std::unique_ptr<VEXLookAndFeel> VEXLookAndFeel::create()
{
    return std::make_unique<VEXLookAndFeel>();
}

void VEXLookAndFeel::setColours()
{
    const juce::Colour accent = accentColour();
    // Values are 0xAARRGGBB: 0x80000000 is half-transparent black, and 0x00000000 paints nothing.
    // The label colour is computed: 0xff343434 is dark, so its full contrast is white. The loop
    // below sets the entries in order, so if an id were listed twice the later entry would win.
    const std::pair<int, juce::Colour> palette[] = {
        {juce::TextButton::buttonColourId, juce::Colour(0xff5d5d5d)},
        {juce::TextButton::buttonOnColourId, juce::Colour(0xff6686ae)},
        {juce::TextButton::textColourOffId, juce::Colour(0xfff0f0f0)},
        {juce::TextButton::textColourOnId, juce::Colour(0xfff0f0f0)},
        {juce::TextEditor::backgroundColourId, juce::Colour(0xfffafafa)},
        {juce::TextEditor::textColourId, juce::Colour(0xff404040)},
        {juce::TextEditor::highlightColourId, accent},
        {juce::TextEditor::highlightedTextColourId, juce::Colour(0xffffffff)},
        {juce::TextEditor::outlineColourId, juce::Colour(0xff555555)},
        {juce::TextEditor::focusedOutlineColourId, accent.withAlpha(0.5f)},
        {juce::TextEditor::shadowColourId, juce::Colour(0x80000000)},
        {juce::Label::textColourId, juce::Colour(0xff343434).contrasting(1.0f)},
        {juce::ScrollBar::backgroundColourId, juce::Colour(0x00000000)},
        {juce::ScrollBar::thumbColourId, juce::Colour(0xffa0a0a0)},
        {juce::TreeView::backgroundColourId, juce::Colour(0xfffafafa)},
        {juce::TreeView::dragAndDropIndicatorColourId, juce::Colour(0xff8099b7)},
        {juce::PopupMenu::textColourId, juce::Colour(0xff404040)},
        {juce::PopupMenu::headerTextColourId, juce::Colour(0xff404040)},
        {juce::PopupMenu::highlightedTextColourId, juce::Colour(0xfff0f0f0)},
        {juce::FileChooserDialogBox::titleTextColourId, juce::Colour(0xffffffff)},
        {juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0xff6686ae)},
        {juce::ComboBox::textColourId, juce::Colour(0xff404040)},
        {juce::ComboBox::backgroundColourId, juce::Colour(0xfffafafa)},
        {juce::AlertWindow::backgroundColourId, juce::Colour(0xff404040)},
        {juce::AlertWindow::textColourId, juce::Colour(0xfff0f0f0)},
        {juce::ListBox::backgroundColourId, juce::Colour(0xffffffff)},
        {juce::ListBox::outlineColourId, juce::Colour(0xfff0f0f0)},
        {juce::ListBox::textColourId, juce::Colour(0xff404040)},
        {juce::DrawableButton::backgroundOnColourId, juce::Colour(0x00000000)},
        // Kept with the table although no component of the product reads them.
        {0x1004502, juce::Colour(0xfff1c250)},
        {0x1007000, juce::Colour(0xff484848)},
    };
    for (const auto& [id, colour] : palette)
        setColour(id, colour);
    // Where JUCE shows an alert as a native box, the alert drawing and fonts below have no effect
    // on it.
    setUsingNativeAlertWindows(true);
}

juce::Font VEXLookAndFeel::regularFont()
{
    // The flag is set by the first exception and not reset, so a face that failed once stays on
    // the default font for the life of this object. After the catch, control falls through to that
    // default font.
    if (!regularMissing_.load())
        try
        {
            return (fonts_ != nullptr ? *fonts_ : *FontHolder::getInstance()).getRegular();
        }
        catch (const std::exception&)
        {
            regularMissing_.store(true);
        }
    return juce::Font(FontHolder::kHeight);
}

juce::Font VEXLookAndFeel::semiboldFont()
{
    // Has its own flag, so a missing Semibold face leaves the Regular one in use, and the other
    // way round.
    if (!semiboldMissing_.load())
        try
        {
            return (fonts_ != nullptr ? *fonts_ : *FontHolder::getInstance()).getSemibold();
        }
        catch (const std::exception&)
        {
            semiboldMissing_.store(true);
        }
    return juce::Font(FontHolder::kHeight);
}

const juce::Drawable* VEXLookAndFeel::dropArrow()
{
    // Null is a normal answer here, and callers must check it. Once the lookup has thrown, later
    // calls return at this point without asking the holder again.
    if (dropArrowMissing_.load())
        return nullptr;
    try
    {
        return (icons_ != nullptr ? *icons_ : *SvgResourceHolder::getInstance())
            .get(kDropArrowPath);
    }
    catch (const std::exception&)
    {
        dropArrowMissing_.store(true);
        // The exception stops here because the caller is in the middle of painting; the combo box
        // is then drawn without its arrow.
        return nullptr;
    }
}

// Without end buttons the thumb can use the whole length of the bar, and `drawScrollbarButton` has
// nothing to paint.
bool VEXLookAndFeel::areScrollbarButtonsVisible()
{
    return false;
}

void VEXLookAndFeel::drawScrollbarButton(juce::Graphics&, juce::ScrollBar&, int, int, int, bool,
                                         bool, bool)
{
}

void VEXLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width,
                                   int height, bool isScrollbarVertical, int thumbStartPosition,
                                   int thumbSize, bool isMouseOver, bool isMouseDown)
{
    // The track stops one pixel short of each end of the bar. The lower bound of 0 keeps a bar
    // shorter than two pixels from getting a negative length.
    const juce::Rectangle<int> track =
        isScrollbarVertical ? juce::Rectangle<int>(x, y + 1, width, juce::jmax(0, height - 2))
                            : juce::Rectangle<int>(x + 1, y, juce::jmax(0, width - 2), height);
    g.setColour(bar.findColour(juce::ScrollBar::backgroundColourId));
    g.fillRect(track);

    // With no thumb to show, the track painted above is the whole result.
    if (thumbSize <= 0)
        return;
    // The thumb is inset by a quarter of the bar's thickness on all sides. In a vertical bar 16
    // wide, with a thumb starting at 20 and 50 long, the inset is 4, so the shape is 8 wide,
    // starts at 24 and is 42 long.
    const auto thickness = static_cast<float>(isScrollbarVertical ? width : height);
    const float inset = 0.25f * thickness;
    const float across = thickness - 2.0f * inset;
    const float along = static_cast<float>(thumbSize) - 2.0f * inset;
    const float start = static_cast<float>(thumbStartPosition) + inset;
    const juce::Rectangle<float> thumb =
        isScrollbarVertical
            ? juce::Rectangle<float>(static_cast<float>(x) + inset, start, across, along)
            : juce::Rectangle<float>(start, static_cast<float>(y) + inset, along, across);
    juce::Colour colour = bar.findColour(juce::ScrollBar::thumbColourId);
    // The alpha is doubled but capped at opaque: a thumb colour with alpha 0x40 goes to 0x80 under
    // the mouse.
    if (isMouseOver || isMouseDown)
        colour = colour.withMultipliedAlpha(2.0f);
    g.setColour(colour);
    // A radius of half the thickness turns both ends into semicircles.
    g.fillRoundedRectangle(thumb, across / 2.0f);
}

int VEXLookAndFeel::getDefaultScrollbarWidth()
{
    return 16;
}

juce::Path VEXLookAndFeel::getTickShape(float height)
{
    juce::Path tick;
    // The points lie on a grid of 10 by 10 that the outline touches on all four sides, so the fit
    // below is a plain scaling. With a height of 20, the first point (10, 1.655) lands on (20,
    // 3.31).
    tick.startNewSubPath(10.0f, 1.655f);
    for (const auto& [px, py] : {std::pair{8.757f, 0.0f},
                                 {3.729f, 6.691f},
                                 {1.243f, 3.383f},
                                 {0.0f, 5.038f},
                                 {2.486f, 8.346f},
                                 {3.729f, 10.0f},
                                 {4.972f, 8.346f}})
        tick.lineTo(px, py);
    tick.closeSubPath();
    tick.setUsingNonZeroWinding(true);
    tick.scaleToFit(0.0f, 0.0f, height, height, true);
    return tick;
}

void VEXLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                          const juce::Colour& backgroundColour, bool isOver,
                                          bool isDown)
{
    // Keyboard focus, also of a child component, raises the saturation by a tenth, and a disabled
    // button is drawn at half its alpha.
    juce::Colour colour =
        backgroundColour.withMultipliedSaturation(button.hasKeyboardFocus(true) ? 1.1f : 1.0f)
            .withMultipliedAlpha(button.isEnabled() ? 1.0f : 0.5f);
    // Pressed wins over hovered: a button that is both gets the stronger contrast of 0.1.
    if (isOver || isDown)
        colour = colour.contrasting(isDown ? 0.1f : 0.05f);

    // One pixel less than the button, because the shape starts at 0.5: a button 80 wide is filled
    // from 0.5 to 79.5. A button one pixel wide or high leaves nothing to fill.
    const auto width = static_cast<float>(button.getWidth() - 1);
    const auto height = static_cast<float>(button.getHeight() - 1);
    if (width <= 0.0f || height <= 0.0f)
        return;
    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop();
    const bool bottom = button.isConnectedOnBottom();
    juce::Path shape;
    // A corner is rounded only if neither of the sides meeting there is connected to a neighbour.
    // A button connected on its left gets two square corners on the left, so a row of buttons
    // joins up without notches.
    shape.addRoundedRectangle(0.5f, 0.5f, width, height, kButtonCornerSize, kButtonCornerSize,
                              !(left || top), !(right || top), !(left || bottom),
                              !(right || bottom));
    g.setColour(colour);
    g.fillPath(shape);
}

juce::Font VEXLookAndFeel::getTextButtonFont(juce::TextButton&, int)
{
    return regularFont();
}

void VEXLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isOver,
                                      bool isDown)
{
    const juce::Font font = regularFont();
    // The box size follows the font. At a height of 11.5 it is 12.65, so in a button 24 high the
    // box area starts at 5.675, and the text starts at 12 + 5 = 17.
    const float tickWidth = 1.1f * font.getHeight();
    drawTickBox(g, button, 4.0f, (static_cast<float>(button.getHeight()) - tickWidth) / 2.0f,
                tickWidth, tickWidth, button.getToggleState(), button.isEnabled(), isOver, isDown);

    g.setColour(button.findColour(juce::ToggleButton::textColourId));
    g.setFont(font);
    // Must come after `setColour`, which would replace the reduced opacity.
    if (!button.isEnabled())
        g.setOpacity(0.5f);
    const int textX = static_cast<int>(tickWidth) + 5;
    g.drawText(button.getButtonText(), textX, 0, button.getWidth() - textX - 2, button.getHeight(),
               juce::Justification::centredLeft, false);
}

void VEXLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component&, float x, float y, float w,
                                 float h, bool ticked, bool isEnabled, bool, bool)
{
    // The square takes 0.7 of the width and is centred in the height, while the tick uses the full
    // area on a grid of 9 by 9. For an area of 9 by 9 the square runs from 1.35 to 7.65 down, and
    // the tick's long arm starts at 0, above its edge.
    const float side = 0.7f * w;
    g.setColour(juce::Colours::black);
    g.drawRect(juce::Rectangle<float>(x, y + (h - side) / 2.0f, side, side), 1.0f);
    if (!ticked)
        return;
    juce::Path tick;
    tick.startNewSubPath(1.5f, 3.0f);
    tick.lineTo(3.0f, 6.0f);
    tick.lineTo(6.0f, 0.0f);
    // Only the tick turns grey when disabled; the square stays black.
    g.setColour(isEnabled ? juce::Colours::black : juce::Colour(0xff808080));
    // The transform applies to the points and not to the stroke, so the line stays 1.2 thick at
    // any size.
    g.strokePath(tick, juce::PathStrokeType(1.2f),
                 juce::AffineTransform::scale(w / 9.0f, h / 9.0f).translated(x, y));
}

void VEXLookAndFeel::fillTextEditorBackground(juce::Graphics& g, int width, int height,
                                              juce::TextEditor& editor)
{
    juce::Colour colour = editor.findColour(juce::TextEditor::backgroundColourId);
    // Focus is shown by the lighter background, as the outline method below paints nothing.
    if (!editor.hasKeyboardFocus(true))
        colour = colour.darker(0.1f);
    g.setColour(colour);
    g.fillRect(0, 0, width, height);
}

void VEXLookAndFeel::drawTextEditorOutline(juce::Graphics&, int, int, juce::TextEditor&) {}

void VEXLookAndFeel::layoutFileBrowserComponent(juce::FileBrowserComponent& browser,
                                                juce::DirectoryContentsDisplayComponent* fileList,
                                                juce::FilePreviewComponent*,
                                                juce::ComboBox* currentPathBox,
                                                juce::TextEditor* filenameBox,
                                                juce::Button* goUpButton)
{
    const int w = browser.getWidth();
    const int h = browser.getHeight();
    // In a browser of 400 by 300, the path box spans 8 to 362 and the up button 368 to 392. The
    // list takes 8 to 392 across and 30 to 270 down, and the name box starts at (58, 274) and also
    // ends at 392. Each child may be null and is then skipped; the preview component gets no
    // bounds here.
    if (currentPathBox != nullptr)
        currentPathBox->setBounds(8, 4, w - 46, 22);
    if (goUpButton != nullptr)
        goUpButton->setBounds(w - 32, 4, 24, 22);
    const juce::Rectangle<int> listArea(8, 30, w - 16, h - 60);
    // JUCE's list interface is not itself a component, so the cast finds the component behind it.
    // It gives null for a null list as well.
    if (auto* list = dynamic_cast<juce::Component*>(fileList))
        list->setBounds(listArea);
    if (filenameBox != nullptr)
        filenameBox->setBounds(58, listArea.getBottom() + 4, w - 66, 22);
}

void VEXLookAndFeel::drawTreeviewPlusMinusBox(juce::Graphics& g, const juce::Rectangle<float>& area,
                                              juce::Colour, bool isOpen, bool)
{
    // A unit triangle, pointing down when open and right when closed, which the transform below
    // scales to the row.
    juce::Path triangle;
    if (isOpen)
        triangle.addTriangle(0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f);
    else
        triangle.addTriangle(0.0f, 0.0f, 1.0f, 0.5f, 0.0f, 1.0f);
    const juce::Rectangle<float> target(area.getX() + 4.0f, area.getY() + area.getHeight() / 4.0f,
                                        area.getWidth() - 8.0f, area.getHeight() / 2.0f);
    // An area 8 wide or less leaves no room between the margins, and there is no useful scale to
    // fit. An area of 16 by 20 gives a target of 8 by 10, in which the triangle becomes 8 by 8,
    // centred.
    if (target.isEmpty())
        return;
    triangle.applyTransform(juce::RectanglePlacement(juce::RectanglePlacement::centred)
                                .getTransformToFit(triangle.getBounds(), target));
    g.setColour(juce::Colour(0xfff0f0f0));
    g.fillPath(triangle);
}

bool VEXLookAndFeel::areLinesDrawnForTreeView(juce::TreeView&)
{
    return false;
}

int VEXLookAndFeel::getTreeViewIndentSize(juce::TreeView&)
{
    return 16;
}

void VEXLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert,
                                  const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    g.fillAll(alert.findColour(juce::AlertWindow::backgroundColourId));
    g.setColour(alert.findColour(juce::AlertWindow::textColourId));
    layout.draw(g, textArea.toFloat());
    // The colour table above does not set this id, so it comes from JUCE's V2 look unless the
    // alert has its own. The border is drawn last, over the background.
    g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
    g.drawRect(0, 0, alert.getWidth(), alert.getHeight(), 1);
}

int VEXLookAndFeel::getAlertWindowButtonHeight()
{
    return 23;
}

juce::Font VEXLookAndFeel::getAlertWindowMessageFont()
{
    return regularFont();
}

juce::Font VEXLookAndFeel::getAlertWindowFont()
{
    // Goes through the message font, so a change there reaches both.
    return getAlertWindowMessageFont();
}

void VEXLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(juce::Colours::white);
    g.setColour(juce::Colour(0xffd3d3d3));
    g.drawRect(0, 0, width, height, 1);
}

juce::Font VEXLookAndFeel::getPopupMenuFont()
{
    // Sets the height on the returned font, so the default font used for a missing face also gets
    // 13.5 in menus.
    return semiboldFont().withHeight(kPopupMenuFontHeight);
}

void VEXLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int,
                                  int, juce::ComboBox& box)
{
    juce::Colour colour = box.findColour(juce::ComboBox::backgroundColourId);
    if (!box.hasKeyboardFocus(true))
        colour = colour.darker(0.1f);
    g.setColour(colour);
    g.fillRect(0, 0, width, height);
    // The arrow is stretched into 6 by 4 pixels, 10 from the right edge and centred in the height:
    // in a box of 100 by 22 it covers 90 to 96 across and 9 to 13 down.
    if (const juce::Drawable* arrow = dropArrow())
        arrow->drawWithin(g,
                          juce::Rectangle<float>(static_cast<float>(width - 10),
                                                 static_cast<float>(height) / 2.0f - 2.0f, 6.0f,
                                                 4.0f),
                          juce::RectanglePlacement::stretchToFit, 1.0f);
}

juce::Font VEXLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return regularFont();
}

juce::Label* VEXLookAndFeel::createComboBoxTextBox(juce::ComboBox&)
{
    auto label = std::make_unique<juce::Label>(juce::String(), juce::String());
    label->setFont(regularFont());
    // Ownership passes to the caller only here; until then the label is freed if setting its font
    // throws.
    return label.release();
}

juce::Font VEXLookAndFeel::getLabelFont(juce::Label&)
{
    return regularFont();
}

void VEXLookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g,
                                                int w, int h, int titleSpaceX, int titleSpaceW,
                                                const juce::Image* icon, bool drawTitleTextOnLeft)
{
    if (w <= 0 || h <= 0)
        return;
    // Being active strengthens three things: the gradient, the icon's opacity, and the contrast of
    // a title for which no text colour was specified.
    const bool active = window.isActiveWindow();
    const juce::Colour background = window.getBackgroundColour();
    g.setGradientFill(juce::ColourGradient::vertical(
        background, 0.0f, background.contrasting(active ? 0.15f : 0.05f), static_cast<float>(h)));
    g.fillAll();

    const juce::Font font(static_cast<float>(h) * 0.65f, juce::Font::bold);
    g.setFont(font);
    int textW = font.getStringWidth(window.getName());
    int iconW = 0;
    int iconH = 0;
    // The height check also prevents a division by zero below.
    if (icon != nullptr && icon->getHeight() > 0)
    {
        iconH = static_cast<int>(font.getHeight());
        // Multiplying before dividing keeps the proportions in integer arithmetic. An icon of 48
        // by 32 at a height of 16 becomes 24 wide, plus 4 of spacing, so 28.
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
    }
    // From here on `textW` covers icon and title together, cut to the free space.
    textW = juce::jmin(titleSpaceW, textW + iconW);
    // The title is centred on the whole bar, then moved to stay clear of the buttons. With a bar
    // 300 wide, free space from 4 to 204 and a title 150 wide, centring gives 75, which would end
    // at 225, so it moves to 54.
    int textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax(titleSpaceX, (w - textW) / 2);
    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;
    if (iconW > 0)
    {
        g.setOpacity(active ? 1.0f : 0.6f);
        g.drawImageWithin(*icon, textX, (h - iconH) / 2, iconW, iconH,
                          juce::RectanglePlacement::centred, false);
        // Takes the icon's share off again, leaving the rest for the text, which is shortened with
        // an ellipsis if it does not fit.
        textX += iconW;
        textW -= iconW;
    }
    if (window.isColourSpecified(juce::DocumentWindow::textColourId) ||
        isColourSpecified(juce::DocumentWindow::textColourId))
        g.setColour(findColour(juce::DocumentWindow::textColourId));
    else
        g.setColour(background.contrasting(active ? 0.7f : 0.4f));
    g.drawText(window.getName(), textX, 0, textW, h, juce::Justification::centredLeft, true);
}

void VEXLookAndFeel::drawCallOutBoxBackground(juce::CallOutBox& box, juce::Graphics& g,
                                              const juce::Path& path, juce::Image& cachedImage)
{
    // The blurred shadow is costly, so it is rendered once into the caller's image and reused
    // while that image is not null. It has the size of the box, so whoever holds it must clear it
    // when the box or its path changes.
    if (cachedImage.isNull())
    {
        cachedImage = juce::Image(juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics shadow(cachedImage);
        juce::DropShadow(juce::Colours::black.withAlpha(0.7f), 8, {0, 2}).drawForPath(shadow, path);
    }
    // Images are drawn with the current opacity, so an opaque colour is set first.
    g.setColour(juce::Colours::black);
    g.drawImageAt(cachedImage, 0, 0);
    g.setColour(juce::Colour::greyLevel(0.23f).withAlpha(0.9f));
    g.fillPath(path);
}

// Painting nothing makes the bar invisible, but it can still be dragged, as the bar component
// handles the mouse itself.
void VEXLookAndFeel::drawStretchableLayoutResizerBar(juce::Graphics&, int, int, bool, bool, bool) {}

} // namespace velmora
