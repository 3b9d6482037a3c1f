/*
 * Divides an area between two components and a draggable bar, stacked or side by side.
 * `SplitterLayout` keeps the requested position apart from the clamped one, and `layOut` turns the
 * clamped one into bounds. `SplitterBar` changes the request during a drag, then has its parent
 * lay out again.
 */
#include "ui/views/splitter.h"

#include <algorithm>

namespace velmora
{

SplitterLayout::SplitterLayout(int orientation, int barSize, int requestedPosition, int anchor)
    : orientation_(orientation), barSize_(barSize),
      requestedPosition_(std::max(requestedPosition, 0)), anchor_(anchor)
{
}

void SplitterLayout::setBounds(const juce::Rectangle<int>& area)
{
    area_ = area;
    // The request survives a shrink: 300 with a bar of 6 becomes 194 in an extent of 200, and 300
    // again at 500.
    updatePosition();
}

void SplitterLayout::setPosition(int position)
{
    const int requested = std::max(position, 0);
    if (requested == requestedPosition_)
        return;
    requestedPosition_ = requested;
    updatePosition();
}

void SplitterLayout::updatePosition()
{
    const int extent = orientation_ == kStacked ? area_.getHeight() : area_.getWidth();
    // The lower limit comes last: an extent of 4 with a bar of 6 gives -2, then 0.
    position_ = std::max(std::min(requestedPosition_, extent - barSize_), 0);
}

void SplitterLayout::layOut(juce::Component& first, juce::Component& bar,
                            juce::Component& second) const
{
    // Worked out along y; side by side swaps the axes in and out.
    const juce::Rectangle<int> area =
        orientation_ == kStacked
            ? area_
            : juce::Rectangle<int>(area_.getY(), area_.getX(), area_.getHeight(), area_.getWidth());
    const int x = area.getX();
    const int y = area.getY();
    const int w = area.getWidth();
    const int h = area.getHeight();
    const int p = std::min(position_, h);
    // An area thinner than the bar cuts the bar, so the three sizes still add up to `h`.
    const int b = std::min(barSize_, h - p);

    juce::Rectangle<int> firstBounds(x, y, w, p);
    juce::Rectangle<int> barBounds(x, y + p, w, b);
    juce::Rectangle<int> secondBounds(x, y + p + b, w, h - p - b);
    // Here the position counts from the far edge: with h 200, p 50 and b 6, first starts at 150,
    // the bar at 144.
    if (anchor_ == kAnchorEnd)
    {
        firstBounds = {x, y + h - p, w, p};
        barBounds = {x, y + h - p - b, w, b};
        secondBounds = {x, y, w, h - p - b};
    }
    const auto place = [this](juce::Component& component, const juce::Rectangle<int>& bounds)
    {
        component.setBounds(orientation_ == kStacked
                                ? bounds
                                : juce::Rectangle<int>(bounds.getY(), bounds.getX(),
                                                       bounds.getHeight(), bounds.getWidth()));
    };
    place(first, firstBounds);
    place(bar, barBounds);
    place(second, secondBounds);
}

SplitterBar::SplitterBar(SplitterLayout& layout) : layout_(layout)
{
    setMouseCursor(layout_.getOrientation() == SplitterLayout::kStacked
                       ? juce::MouseCursor::UpDownResizeCursor
                       : juce::MouseCursor::LeftRightResizeCursor);
    setRepaintsOnMouseActivity(true);
}

void SplitterBar::mouseDown(const juce::MouseEvent&)
{
    // Drag distances count from the press, so they are added to this fixed start; adding them to
    // the current position would accumulate.
    positionAtDragStart_ = layout_.getPosition();
}

void SplitterBar::mouseDrag(const juce::MouseEvent& e)
{
    int distance = layout_.getOrientation() == SplitterLayout::kStacked
                       ? e.getDistanceFromDragStartY()
                       : e.getDistanceFromDragStartX();
    if (layout_.getAnchor() == SplitterLayout::kAnchorEnd)
        distance = -distance;
    layout_.setPosition(positionAtDragStart_ + distance);
    // Called directly because the parent's size has not changed, so JUCE would not call it.
    if (juce::Component* parent = getParentComponent())
        parent->resized();
}

} // namespace velmora
