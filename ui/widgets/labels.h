#pragma once

#include "ui/widgets/widget.h"

namespace velmora
{

/// A line of text that sizes itself to the text (widget type 15). Lets clicks through to its
/// parent. Message thread.
class MetroTextLabel : public Widget
{
public:
    MetroTextLabel();

    void applySkin(int requestedWidth, int requestedHeight) override;

    /// Stores, resizes the label to the text and repaints.
    void setText(const juce::String& text);
    void setFont(const juce::Font& font);
    /// Store and repaint.
    void setColour(juce::Colour colour);
    /// JUCE justification flags.
    void setJustification(int justification);

    const juce::String& getText() const noexcept { return text_; }
    const juce::Font& getFont() const noexcept { return font_; }
    juce::Colour getColour() const noexcept { return colour_; }
    int getJustification() const noexcept { return justification_; }

    /// The label's size becomes the text's width in the font by the font's height rounded up.
    virtual void updateSize();

    void paint(juce::Graphics& g) override;

private:
    juce::Font font_;
    juce::String text_;
    juce::Colour colour_;
    int justification_ = juce::Justification::centredLeft;
};

/// A label in the Semibold face and a darker colour (widget type 4).
class BigLabel final : public MetroTextLabel
{
public:
    static constexpr juce::uint32 kColour = 0xff1d1d1d;

    void applySkin(int requestedWidth, int requestedHeight) override;
};

} // namespace velmora
