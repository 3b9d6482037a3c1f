/*
 * Turns mouse presses into on/off parameter changes and draws the result from pictures or
 * drawables. The whole change happens on the press: mouseDown notes the old state and opens the
 * host gesture, and performClick sets the new value, closes the gesture and hands over the undo
 * step. The release merely ends the pressed look. Changes from elsewhere arrive through refresh
 * and exposedParameterChanged. The base class's paint calls the derived paintControl first and
 * lays the MIDI-learn display over it, so derived classes supply just the look and the size.
 */
#include "ui/widgets/vex_button.h"

#include "core/interfaces/get_parameter_value.h"
#include "core/interfaces/parameter_changer.h"
#include "core/interfaces/undo_handler.h"
#include "core/midi/midi_control_config.h"
#include "core/midi/midi_control_id.h"
#include "ui/resources/font_holder.h"
#include "ui/resources/image_resource_holder.h"
#include "ui/skin/button_skin.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmora
{
namespace
{

/// A copy of the cached picture; throws when it is missing.
juce::Image packagedPicture(const char* path)
{
    // Copying a juce::Image shares its pixel data, so a button's copy costs little.
    const juce::Image* image = ImageResourceHolder::getInstance()->get(path);
    return image != nullptr ? *image : juce::Image();
}

/// A side that the skin gives as zero or less reaches the widget's edge.
juce::Rectangle<int> withinWidget(juce::Rectangle<int> area, const juce::Component& widget)
{
    // In a widget 60 wide, an area at x = 10 with width 0 becomes 50 wide.
    if (area.getWidth() <= 0)
        area.setWidth(widget.getWidth() - area.getX());
    if (area.getHeight() <= 0)
        area.setHeight(widget.getHeight() - area.getY());
    return area;
}

} // namespace

VEXButtonBase::VEXButtonBase() = default;

bool VEXButtonBase::isOnValue(float normalised) noexcept
{
    // The step of value v among n steps is min(trunc((n + 1) v), n); a button has one step.
    constexpr int steps = 1;
    // 0.49 gives trunc(0.98) = 0, which is off; 0.5 gives 1, which is on; 1.0 gives 2 and is cut
    // to 1. A negative value ends up off.
    const auto step =
        std::min(static_cast<int>(std::trunc(static_cast<float>(steps + 1) * normalised)), steps);
    return step > 0;
}

void VEXButtonBase::applySkin(int /*requestedWidth*/, int /*requestedHeight*/)
{
    // Sets what both kinds of button share but no size: each derived applySkin calls this and then
    // sets its own preferred size.
    overlayColour_ = skinMidiLearnOverlayColour();
    overlayBox_ = skinButtonMidiLearnBox();
    captionBounds_ = skinButtonCaptionBounds();
    captionColour_ = skinCaptionColour();
    midiTextBounds_ = skinButtonMidiLearnTextBounds();
    midiTextColour_ = skinMidiLearnTextColour();
    captionFont_ = sharedFontOrDefault(&FontHolder::getSemibold);
    midiTextFont_ = sharedFontOrDefault(&FontHolder::getRegular);
}

void VEXButtonBase::refresh()
{
    const int index = getMainParameter();
    // Without a parameter or a source of values the button keeps its present state.
    if (index < 0 || getParameterValues() == nullptr)
        return;
    state_ = isOnValue(getParameterValues()->getValue(index));
    undoRecord_.findOrAdd(index);
    repaint();
}

void VEXButtonBase::exposedParameterChanged(int index, float value)
{
    if (index != getMainParameter())
        return;
    // Comparing on/off states rather than raw values means a move from 0.6 to 0.9 causes no
    // repaint. It also absorbs the echo of a click, since performClick changes state_ before it
    // sends the value.
    const bool on = isOnValue(value);
    if (on == state_)
        return;
    state_ = on;
    repaint();
}

void VEXButtonBase::setCaption(const juce::String& caption)
{
    caption_ = caption;
    repaint();
}

bool VEXButtonBase::isLearning() const
{
    const MidiControlConfig* config = getMidiControlConfig();
    // A true result also tells callers that the config pointer is not null; they use it without a
    // further test.
    return config != nullptr && config->isLearning();
}

void VEXButtonBase::mouseEnter(const juce::MouseEvent& /*event*/)
{
    hover_ = true;
    repaint();
}

void VEXButtonBase::mouseExit(const juce::MouseEvent& /*event*/)
{
    hover_ = false;
    repaint();
}

void VEXButtonBase::mouseDown(const juce::MouseEvent& event)
{
    const int index = getMainParameter();
    if (isLearning())
    {
        // Returning here keeps the press from opening a gesture, changing the value or making an
        // undo step.
        getMidiControlConfig()->learnParameter(index);
        return;
    }
    // Kept from the press because performClick gets just the position.
    modifier_ = event.mods.isCtrlDown() || event.mods.isAltDown();

    // The record holds the value before the click as old.
    undoRecord_.findOrAdd(index).newValue = state_ ? 1.0f : 0.0f;
    userGestureStarted();
    // The reset has to follow the line that stores the state before the click, and performClick
    // has to come after it, or the undo step would lose its old value.
    undoRecord_.reset();

    if (ParameterChanger* changer = getParameterChanger())
        changer->beginParameterChangeGesture(index);
    // The host gesture must already be open here, as performClick sends the value and then ends
    // the gesture.
    performClick(event.getPosition());
    pressed_ = true;
    repaint();
}

void VEXButtonBase::mouseUp(const juce::MouseEvent& /*event*/)
{
    if (isLearning())
        return;
    pressed_ = false;
    repaint();
}

void VEXButtonBase::performClick(juce::Point<int> pressPoint)
{
    const int index = getMainParameter();
    // The far edges count as inside. A point outside leaves the state alone, but the code below
    // still runs, because the gesture opened in mouseDown has to be closed.
    const bool inside = pressPoint.x >= 0 && pressPoint.x <= getWidth() && pressPoint.y >= 0 &&
                        pressPoint.y <= getHeight();
    if (inside)
    {
        if (modifier_)
        {
            // The default is reduced to on or off: 0.5 switches the button on and 1 is sent.
            // Without a source of values the state stays.
            if (const GetParameterValue* values = getParameterValues())
                state_ = isOnValue(values->getDefaultValue(index));
        }
        else
        {
            state_ = !state_;
        }
    }
    if (ParameterChanger* changer = getParameterChanger())
    {
        // The value must go out between the begin and end of the gesture for the host to count it
        // as part of the user's action.
        changer->setParameterNotifyingHost(index, state_ ? 1.0f : 0.0f);
        changer->endParameterChangeGesture(index);
    }
    // The new value has to be in the record before commit. The false passed to addStep keeps each
    // click from merging with the step before it.
    undoRecord_.recordNewValue(index, state_ ? 1.0f : 0.0f);
    userValueChanged();
    if (UndoHandler* undo = getUndoHandler())
        undo->addStep(undoRecord_.commit(), false);
}

void VEXButtonBase::paint(juce::Graphics& g)
{
    // The control is painted first so that the learn display lies on top of it.
    paintControl(g);
    if (!isLearning())
        return;
    const int controller = getMidiControlConfig()->getControllerForParameter(getMainParameter()).id;
    paintMidiAssignment(g, controller != MidiControlId::kNone, controller);
}

void VEXButtonBase::paintMidiAssignment(juce::Graphics& g, bool assigned, int controllerNumber)
{
    // An alpha of 0.8 lets the button show faintly through the overlay.
    g.setColour(overlayColour_.withAlpha(0.8f));
    g.fillRect(overlayBox_);
    g.setColour(midiTextColour_);
    g.setFont(midiTextFont_);
    // The text box is completed at paint time, so it follows the widget's current size.
    g.drawText(assigned ? juce::String(controllerNumber) : juce::String("-"),
               withinWidget(midiTextBounds_, *this), juce::Justification::centred, true);
}

void VEXButtonBase::paintCaption(juce::Graphics& g) const
{
    if (!skinDrawButtonCaption())
        return;
    g.setColour(captionColour_);
    g.setFont(captionFont_);
    g.drawText(caption_, captionBounds_, juce::Justification::centred, false);
}

VEXButton::VEXButton()
    : offImage_(packagedPicture("plugin/button_off.png")),
      onImage_(packagedPicture("plugin/button_on.png")),
      depressedImage_(packagedPicture("plugin/button_depressed.png"))
{
}

void VEXButton::applySkin(int requestedWidth, int requestedHeight)
{
    VEXButtonBase::applySkin(requestedWidth, requestedHeight);
    const juce::Point<int> size = skinButtonSize();
    setPreferredSize(size.x, size.y);
    // The source area is cut from the picture and the bounds say where it lands; when their sizes
    // differ the picture is stretched.
    imageSource_ = skinButtonImageSource();
    imageBounds_ = skinButtonImageBounds();
}

void VEXButton::paintControl(juce::Graphics& g)
{
    // Pressed wins over on, and on wins over hovering, so a button just switched on shows its on
    // picture after the release.
    const juce::Image* image = &offImage_;
    if (isPressed())
        image = &depressedImage_;
    else if (isOn())
        image = &onImage_;
    else if (isHovering() && hoverImage_.isValid())
        image = &hoverImage_;
    if (image->isValid())
        g.drawImage(*image, imageBounds_.getX(), imageBounds_.getY(), imageBounds_.getWidth(),
                    imageBounds_.getHeight(), imageSource_.getX(), imageSource_.getY(),
                    imageSource_.getWidth(), imageSource_.getHeight());
    paintCaption(g);
}

void SVGButton::setDrawable(Look look, std::unique_ptr<juce::Drawable> drawable)
{
    // Replacing a look destroys the drawable held before, and passing null removes the look.
    drawables_.at(static_cast<std::size_t>(look)) = std::move(drawable);
    repaint();
}

void SVGButton::applySkin(int requestedWidth, int requestedHeight)
{
    VEXButtonBase::applySkin(requestedWidth, requestedHeight);
    // The drawables are rendered into a cached image and drawn anew after a repaint call, so a
    // change of look has to request one.
    setBufferedToImage(true);
    const juce::Point<int> size = skinButtonSize();
    setPreferredSize(size.x, size.y);
}

void SVGButton::paintControl(juce::Graphics& g)
{
    // Just the hover looks fall back to the plain one. A missing pressed look yields null, and
    // then the caption alone is painted.
    const auto pick = [this](Look plain, Look hovered, Look pressedLook) -> juce::Drawable*
    {
        if (isPressed())
            return drawables_.at(static_cast<std::size_t>(pressedLook)).get();
        if (isHovering() && drawables_.at(static_cast<std::size_t>(hovered)) != nullptr)
            return drawables_.at(static_cast<std::size_t>(hovered)).get();
        return drawables_.at(static_cast<std::size_t>(plain)).get();
    };
    juce::Drawable* drawable = isOn() ? pick(Look::on, Look::onHover, Look::onPressed)
                                      : pick(Look::off, Look::offHover, Look::offPressed);
    if (drawable != nullptr)
    {
        const juce::Rectangle<float> bounds = drawable->getDrawableBounds();
        // The bounds are divisors below, so an empty drawable has to be skipped.
        if (bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f)
        {
            // The smaller ratio keeps the proportions: a 100 by 50 drawable in a 50 by 50 button
            // gets min(0.5, 1) = 0.5 and covers 50 by 25. The translation comes before the scaling
            // so that the drawable's own origin lands exactly in the corner.
            const float scale = std::min(static_cast<float>(getWidth()) / bounds.getWidth(),
                                         static_cast<float>(getHeight()) / bounds.getHeight());
            if (scale > 0.0f)
                drawable->draw(g, 1.0f,
                               juce::AffineTransform::translation(-bounds.getX(), -bounds.getY())
                                   .scaled(scale));
        }
    }
    paintCaption(g);
}

} // namespace velmora
