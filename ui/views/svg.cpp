/*
 * Paints one owned drawable without keeping its proportions, so an undistorted picture needs a
 * height of the width times getAspectRatio().
 */
#include "ui/views/svg.h"

namespace velmora
{

Svg::Svg(std::unique_ptr<juce::Drawable> drawable) : drawable_(std::move(drawable)) {}

Svg::~Svg() = default;

double Svg::getAspectRatio() const
{
    if (drawable_ == nullptr)
        return 0.0;
    const juce::Rectangle<float> bounds = drawable_->getDrawableBounds();
    // Rules out a division by zero; a drawing 200 wide and 50 high gives 0.25.
    if (bounds.getWidth() <= 0.0f)
        return 0.0;
    return static_cast<double>(bounds.getHeight()) / static_cast<double>(bounds.getWidth());
}

void Svg::paint(juce::Graphics& g)
{
    if (drawable_ != nullptr)
        drawable_->drawWithin(g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit,
                              1.0f);
}

} // namespace velmora
