/*
 * Paints a picture from the panel's own copy, at its own size or scaled to the bounds, or fills a
 * block with one colour.
 */
#include "ui/widgets/image_panel.h"

namespace velmora
{

ImagePanel::ImagePanel()
{
    setInterceptsMouseClicks(false, true);
}

void ImagePanel::applySkin(int requestedWidth, int requestedHeight)
{
    setPreferredSize(requestedWidth, requestedHeight);
}

void ImagePanel::setImage(const juce::Image& image)
{
    // Assigning a juce::Image shares its pixels, so given_ still refers to the caller's picture.
    given_ = image;
    // Its own pixels: painting into the copy leaves the cached picture as it is.
    drawn_ = image.createCopy();
    // Painting into getImage() later does not repaint by itself.
    repaint();
}

void ImagePanel::paint(juce::Graphics& g)
{
    if (drawn_.isValid())
        g.drawImageAt(drawn_, 0, 0);
}

void ScaledImagePanel::paint(juce::Graphics& g)
{
    const juce::Image& image = getImage();
    if (image.isValid())
        g.drawImage(image, getLocalBounds().toFloat());
}

BlockColourWidget::BlockColourWidget()
{
    setInterceptsMouseClicks(false, true);
}

void BlockColourWidget::paint(juce::Graphics& g)
{
    if (colour_.getAlpha() != 0)
        g.fillAll(colour_);
}

} // namespace velmora
