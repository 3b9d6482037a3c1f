/*
 * Tracks the mouse over a button and tells listeners about presses and releases, then draws the
 * picture that suits the state. The base class keeps the hover, entered and pressed flags and
 * repaints as they change; the SVG subclass turns the pressed and entered states into a look index
 * when it paints. A press counts when it lands in the hit area, which is stored on resize, so the
 * button needs its bounds before it can react.
 */
#include "ui/views/control_button.h"

namespace velmora
{

juce::Rectangle<float> fitDrawableInto(juce::Rectangle<float> drawableBounds,
                                       juce::Rectangle<float> area)
{
    const float dw = drawableBounds.getWidth();
    const float dh = drawableBounds.getHeight();
    if (dw <= 0.0f || dh <= 0.0f)
        return {};
    // The picture's longer side takes the area's full extent and the other is scaled by the
    // picture's ratio, then the result is centred. A 20 by 10 picture in a 40 by 40 area gets w =
    // 40 and h = 40 * 10 / 20 = 20, placed 10 below the top.
    const float w = dh <= dw ? area.getWidth() : area.getWidth() * dw / dh;
    const float h = dh <= dw ? area.getHeight() * dh / dw : area.getHeight();
    return {area.getX() + (area.getWidth() - w) * 0.5f, area.getY() + (area.getHeight() - h) * 0.5f,
            w, h};
}

// Empty bodies let a listener override just the events it needs.
void ControlButton::Listener::controlButtonPressed(ControlButton*, bool) {}
void ControlButton::Listener::controlButtonClicked(ControlButton*) {}
void ControlButton::Listener::controlButtonReleased(ControlButton*) {}

ControlButton::ControlButton()
{
    setWantsKeyboardFocus(true);
}

ControlButton::~ControlButton() = default;

void ControlButton::addListener(Listener* listener)
{
    if (listener != nullptr)
        listeners_.add(listener);
}

void ControlButton::removeListener(Listener* listener)
{
    listeners_.removeAll(listener);
}

juce::Rectangle<int> ControlButton::getHitArea()
{
    return getLocalBounds();
}

void ControlButton::updateOverHitArea(juce::Point<float> position)
{
    // Left and top edges inside, right and bottom outside, as `Rectangle::contains` counts.
    const bool over = !hitArea_.isEmpty() && hitArea_.contains(position.toInt());
    if (over == overHitArea_)
        return;
    overHitArea_ = over;
    repaint();
}

void ControlButton::mouseMove(const juce::MouseEvent& e)
{
    updateOverHitArea(e.position);
}

void ControlButton::mouseEnter(const juce::MouseEvent&)
{
    entered_ = true;
    repaint();
}

void ControlButton::mouseExit(const juce::MouseEvent&)
{
    // `pressed_` stays set, so a press dragged off the button still ends with a release notice.
    overHitArea_ = false;
    entered_ = false;
    repaint();
}

void ControlButton::mouseDown(const juce::MouseEvent& e)
{
    // A press that comes without a move first (a touch) is judged by its own position.
    updateOverHitArea(e.position);
    // A press outside the hit area leaves `pressed_` as it was, so `mouseUp` reports no release
    // for it.
    if (!overHitArea_)
        return;
    // A listener may delete the button; its listener list goes with it.
    if (!listeners_.forEach([this](Listener* listener) { listener->controlButtonClicked(this); }))
        return;
    pressed_ = true;
    repaint();
}

void ControlButton::mouseUp(const juce::MouseEvent&)
{
    if (pressed_)
    {
        if (!listeners_.forEach([this](Listener* listener)
                                { listener->controlButtonReleased(this); }))
            return;
    }
    pressed_ = false;
    repaint();
}

void ControlButton::resized()
{
    // A hit area that changes without a resize is not picked up until the next one.
    hitArea_ = getHitArea();
}

SVGControlButton::SVGControlButton() = default;

SVGControlButton::~SVGControlButton() = default;

void SVGControlButton::setDrawable(int index, std::unique_ptr<juce::Drawable> drawable)
{
    if (index < 0 || index >= kLooks)
        return;
    drawables_[static_cast<size_t>(index)] = std::move(drawable);
    repaint();
}

const juce::Drawable* SVGControlButton::getDrawable(int index) const noexcept
{
    if (index < 0 || index >= kLooks)
        return nullptr;
    return drawables_[static_cast<size_t>(index)].get();
}

void SVGControlButton::setBackgroundColour(int index, juce::Colour colour)
{
    if (index < 0 || index >= kLooks)
        return;
    colours_[static_cast<size_t>(index)] = colour;
    repaint();
}

// A look counts only if its drawable is set; otherwise pressed falls back to over, and over to
// normal. The background colour uses the same index, so a pressed colour without a pressed
// drawable is not shown.
int SVGControlButton::getLookIndex() const noexcept
{
    if (isPressed() && drawables_[kPressed] != nullptr)
        return kPressed;
    if (isEntered() && drawables_[kOver] != nullptr)
        return kOver;
    return kNormal;
}

juce::Rectangle<int> SVGControlButton::getHitArea()
{
    return getLocalBounds();
}

void SVGControlButton::paint(juce::Graphics& g)
{
    const auto index = static_cast<size_t>(getLookIndex());
    if (!colours_[index].isTransparent())
        g.fillAll(colours_[index]);
    if (const juce::Drawable* drawable = drawables_[index].get())
    {
        const juce::Rectangle<float> area =
            fitDrawableInto(drawable->getDrawableBounds(), getLocalBounds().toFloat());
        // The area already has its final shape, so stretching to it adds no second fit. A drawable
        // without extent gives an empty area and is skipped.
        if (!area.isEmpty())
            drawable->drawWithin(g, area, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
}

} // namespace velmora
