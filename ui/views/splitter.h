#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{

/// Divides an area into two panes with a bar between them at a position the user moves. The
/// position is the first pane's size in pixels; it never exceeds the area's extent along the
/// split minus the bar, and is never negative. Message thread.
class SplitterLayout
{
public:
    enum Orientation
    {
        kStacked = 0,   ///< panes above each other, split along y
        kSideBySide = 1 ///< panes side by side, split along x
    };
    enum Anchor
    {
        kAnchorStart = 0, ///< the first pane at the top or left
        kAnchorEnd = 1    ///< the first pane at the bottom or right
    };

    /// The area is empty and the position 0 until the first `setBounds`.
    SplitterLayout(int orientation, int barSize, int requestedPosition, int anchor);

    /// Stores the area to divide and recomputes the position.
    void setBounds(const juce::Rectangle<int>& area);
    /// Asks for a position (negative counts as 0).
    void setPosition(int position);
    int getPosition() const noexcept { return position_; }
    int getRequestedPosition() const noexcept { return requestedPosition_; }

    int getOrientation() const noexcept { return orientation_; }
    int getAnchor() const noexcept { return anchor_; }
    int getBarSize() const noexcept { return barSize_; }

    /// Gives the two panes and the bar their bounds in the area. An area thinner than the bar
    /// is all bar.
    void layOut(juce::Component& first, juce::Component& bar, juce::Component& second) const;

private:
    void updatePosition();

    int orientation_;
    int barSize_;
    int requestedPosition_;
    int position_ = 0;
    int anchor_;
    juce::Rectangle<int> area_;
};

/// The draggable bar of a `SplitterLayout`: a drag moves the layout's position by the drag's
/// distance along the split (towards the start shrinks the first pane, or grows it for a layout
/// anchored at the end) and asks the parent to lay its children out again (the parent's
/// `resized` calls the layout's `setBounds` and `layOut`). Draws nothing. Message thread.
class SplitterBar final : public juce::Component
{
public:
    /// `layout` is not owned and must outlive the bar.
    explicit SplitterBar(SplitterLayout& layout);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;

private:
    SplitterLayout& layout_;
    int positionAtDragStart_ = 0;
};

} // namespace velmora
