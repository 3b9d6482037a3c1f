#pragma once

#include "ui/widgets/widget.h"

namespace velmora
{

/// A picture drawn at its own size from the panel's top-left corner (widget type 24). It draws
/// a private copy of the picture it is given, which its owner may paint into (the editor paints
/// the knobs' shadows into the background). Lets clicks through. Message thread.
class ImagePanel : public Widget
{
public:
    ImagePanel();

    /// The preferred size becomes the requested size.
    void applySkin(int requestedWidth, int requestedHeight) override;

    /// Keeps the picture and draws a copy of it; repaints.
    void setImage(const juce::Image& image);
    /// The copy that is drawn; null until a picture is given.
    juce::Image& getImage() noexcept { return drawn_; }

    void paint(juce::Graphics& g) override;

private:
    juce::Image given_;
    juce::Image drawn_;
};

/// An image panel that draws the whole picture scaled into its bounds (widget type 25).
class ScaledImagePanel final : public ImagePanel
{
public:
    void paint(juce::Graphics& g) override;
};

/// A block of one colour, transparent here: the footer's container for other widgets (widget
/// type 0). Lets clicks through to its children.
class BlockColourWidget final : public Widget
{
public:
    BlockColourWidget();

    juce::Colour getColour() const noexcept { return colour_; }
    void paint(juce::Graphics& g) override;

private:
    juce::Colour colour_{juce::Colours::transparentBlack};
};

} // namespace velmora
