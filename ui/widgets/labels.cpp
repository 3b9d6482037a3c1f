/*
 * Draws one line of text in a component that setText() and setFont() size to fit it, with font,
 * colour and justification first taken from the skin.
 */
#include "ui/widgets/labels.h"

#include "ui/resources/font_holder.h"
#include "ui/skin/button_skin.h"

#include <cmath>

namespace velmora
{

MetroTextLabel::MetroTextLabel()
{
    setInterceptsMouseClicks(false, true);
}

void MetroTextLabel::applySkin(int /*requestedWidth*/, int /*requestedHeight*/)
{
    // The fields are set directly, so the size stays as it was until setText() or setFont()
    // measures again.
    colour_ = skinTextLabelColour();
    justification_ = skinTextLabelJustification();
    font_ = sharedFontOrDefault(&FontHolder::getRegular);
}

void MetroTextLabel::setText(const juce::String& text)
{
    text_ = text;
    updateSize();
    repaint();
}

void MetroTextLabel::setFont(const juce::Font& font)
{
    font_ = font;
    updateSize();
    repaint();
}

void MetroTextLabel::setColour(juce::Colour colour)
{
    colour_ = colour;
    repaint();
}

void MetroTextLabel::setJustification(int justification)
{
    justification_ = justification;
    repaint();
}

void MetroTextLabel::updateSize()
{
    // The height is rounded up, 14.2 to 15, so that the line's bottom is not cut off.
    setSize(font_.getStringWidth(text_), static_cast<int>(std::ceil(font_.getHeight())));
}

void MetroTextLabel::paint(juce::Graphics& g)
{
    g.setColour(colour_);
    g.setFont(font_);
    g.drawText(text_, getLocalBounds(), juce::Justification(justification_), true);
}

void BigLabel::applySkin(int requestedWidth, int requestedHeight)
{
    // The base goes first: it sets the regular font and the skin's colour, which the two calls
    // below replace.
    MetroTextLabel::applySkin(requestedWidth, requestedHeight);
    setFont(sharedFontOrDefault(&FontHolder::getSemibold));
    setColour(juce::Colour(kColour));
}

} // namespace velmora
