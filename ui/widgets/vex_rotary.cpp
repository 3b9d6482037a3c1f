/*
 * Turns drags, wheel steps, typed text and ctrl- or alt-clicks into changes of one normalised
 * parameter and draws the knob as a frame of a picture strip. Two numbers carry the state:
 * gesturePosition_ is where the hand has moved to, and value_ is what quantise makes of it, which
 * is shown and sent. beginGesture and endGesture enclose a user action, pairing the host's begin
 * and end calls and producing the undo step. A press on the value text keeps its gesture open
 * until inlineEditorFinished closes it. While MIDI learn is on, presses and wheel moves choose the
 * learn target instead.
 */
#include "ui/widgets/vex_rotary.h"

#include "core/interfaces/get_parameter_value.h"
#include "core/interfaces/parameter_changer.h"
#include "core/interfaces/undo_handler.h"
#include "core/midi/midi_control_config.h"
#include "ui/resources/font_holder.h"
#include "ui/resources/image_resource_holder.h"
#include "ui/skin/skin.h"

#include <algorithm>
#include <cmath>

namespace velmora
{
namespace
{

constexpr int kDisarmDistance = 3;
// The steps are multiplied by sensitivity_ and the pixels moved. Shift makes a drag 75 times
// finer, or 15 times when usesGesturePosition() holds.
constexpr float kDragStep = 75.0f;
constexpr float kFineDragSteppedStep = 5.0f;
constexpr float kFineDragStep = 1.0f;
// Shift makes the wheel 15 times finer.
constexpr float kWheelStep = 0.3f;
constexpr float kFineWheelStep = 0.02f;

} // namespace

VEXRotary::VEXRotary() : VEXRotary(*ImageResourceHolder::getInstance()) {}

// The knob keeps the holder's pointer and may get null, which paintControl tests for.
VEXRotary::VEXRotary(ImageResourceHolder& images) : knobImage_(images.get("plugin/rotary.png")) {}

VEXRotary::~VEXRotary()
{
    // A knob deleted mid-gesture (the editor closing over an open typed entry) leaves no gesture
    // open at the host; the unfinished gesture makes no undo step.
    if (gestureOpen_)
        if (ParameterChanger* changer = getParameterChanger(); changer != nullptr)
            changer->endParameterChangeGesture(getMainParameter());
}

void VEXRotary::setNumSteps(int steps)
{
    stepped_ = true;
    // At least two steps are needed because quantise divides by the number of steps less one.
    numSteps_ = std::max(steps, 2);
    // With 3 steps a value of 0.4 becomes 0.5. Only the display is adjusted; nothing is sent to
    // the host.
    value_ = quantise(value_, true);
    gesturePosition_ = restingPosition(value_);
    repaint();
}

void VEXRotary::setSnapMode(int mode)
{
    snapMode_ = mode;
}

void VEXRotary::addSnapPoint(float point)
{
    // Points are kept in the order they are added. kSnapAlways searches them by bisection and
    // needs them ascending; kSnapNear takes the first one that matches.
    snapPoints_.push_back(point);
}

void VEXRotary::setLabel(const juce::String& text)
{
    label_ = text;
    repaint();
}

void VEXRotary::setLabelFont(const juce::Font& font)
{
    labelFont_ = font;
    repaint();
}

void VEXRotary::setValueFont(const juce::Font& font)
{
    valueFont_ = font;
    repaint();
}

juce::String VEXRotary::getValueText() const
{
    GetParameterValue* values = getParameterValues();
    if (values == nullptr || getMainParameter() < 0)
        return {};
    return values->getDisplayText(getMainParameter());
}

int VEXRotary::getFrameIndex() const noexcept
{
    // The cast cuts off the fraction, so the last frame appears only at the very top of the range.
    return std::clamp(static_cast<int>(value_ * static_cast<float>(kNumFrames - 1)), 0,
                      kNumFrames - 1);
}

// Gives the gesture position that belongs to a shown value. For a stepped knob that is the middle
// of the step's band: with 3 steps, 0, 0.5 and 1 rest at about 0.167, 0.5 and 0.833, and quantise
// turns these back into the same values.
float VEXRotary::restingPosition(float shown) const
{
    if (!stepped_)
        return shown;
    const int steps = numSteps_;
    // Rounding matters here: a shown value such as 2/3 may lie a hair below the exact fraction,
    // and cutting it off would pick the step beneath.
    const int step = std::clamp(
        static_cast<int>(std::lround(shown * static_cast<float>(steps - 1))), 0, steps - 1);
    return (static_cast<float>(step) + 0.5f) / static_cast<float>(steps);
}

float VEXRotary::quantise(float value, bool ignoreSnapping) const
{
    if (stepped_)
    {
        // Each step owns an equal share of the range: with 4 steps, 0.6 gives step 2 and the value
        // 2/3. The upper limit catches 1.0, which would otherwise give step 4.
        const int step =
            std::min(static_cast<int>(static_cast<float>(numSteps_) * value), numSteps_ - 1);
        return static_cast<float>(step) / static_cast<float>(numSteps_ - 1);
    }
    // Steps were dealt with above, so ignoring snapping never frees a stepped knob from its steps.
    if (ignoreSnapping || snapPoints_.empty())
        return value;
    if (snapMode_ == kSnapAlways)
    {
        // Finds the first point not below the value. The two tests that follow deal with values
        // outside the points, where there is no neighbour on one side. With points 0.25 and 0.75,
        // 0.6 goes to 0.75 and 0.5 to 0.25.
        const auto above = std::lower_bound(snapPoints_.begin(), snapPoints_.end(), value);
        if (above == snapPoints_.begin())
            return snapPoints_.front();
        if (above == snapPoints_.end())
            return snapPoints_.back();
        const float lower = *std::prev(above);
        // The lower point wins a tie.
        return *above - value < value - lower ? *above : lower;
    }
    if (snapMode_ == kSnapNear)
    {
        // Both ends of the range around a point count as near. A value near no point passes
        // through unchanged.
        for (const float point : snapPoints_)
            if (point - snapThreshold_ <= value && value <= point + snapThreshold_)
                return point;
    }
    return value;
}

void VEXRotary::applySkin(int, int)
{
    const juce::Point<int> size = skinRotarySize();
    setPreferredSize(size.x, size.y);
    knobSize_ = skinRotaryKnobSize();
    knobOrigin_ = skinRotaryKnobOrigin();
    // This is the size of one frame inside the picture, while knobSize_ is the size it is drawn
    // at, so the frame may be scaled.
    frameSize_ = skinRotaryFrameSize();
    labelBounds_ = skinRotaryLabelBounds();
    labelColour_ = skinCaptionColour();
    valueBounds_ = skinRotaryValueBounds();
    valueColour_ = skinRotaryValueColour();
    // Both fonts are set anew here, so setLabelFont and setValueFont last only when called after
    // the skin is applied.
    labelFont_ = sharedFontOrDefault(&FontHolder::getSemibold);
    valueFont_ = sharedFontOrDefault(&FontHolder::getRegular);
}

void VEXRotary::refresh()
{
    const int index = getMainParameter();
    GetParameterValue* values = getParameterValues();
    if (index < 0 || values == nullptr)
        return;
    // Snapping is left out so that the knob shows the parameter's real value even when it lies
    // between snap points.
    value_ = quantise(values->getValue(index), true);
    gesturePosition_ = restingPosition(value_);
    undo_.findOrAdd(index);
    repaint();
}

void VEXRotary::exposedParameterChanged(int index, float value)
{
    if (index != getMainParameter())
        return;
    const float shown = quantise(value, true);
    // The echo of the knob's own value changes nothing: the gesture position stays where the
    // wheel or drag left it. A value from outside cancels typed entry and is shown at once, and
    // outside a gesture the next wheel step or fine drag starts from it rather than from where
    // the last gesture left off.
    if (shown == value_)
        return;
    cancelTypedEntry();
    value_ = shown;
    if (!gestureOpen_)
        gesturePosition_ = restingPosition(shown);
    repaint();
}

void VEXRotary::mouseMove(const juce::MouseEvent& e)
{
    // The text cursor marks the area where a click opens typed entry.
    const bool overText = !valueBounds_.isEmpty() && valueBounds_.contains(e.getPosition());
    setMouseCursor(overText ? juce::MouseCursor::IBeamCursor : juce::MouseCursor::NormalCursor);
}

void VEXRotary::mouseDown(const juce::MouseEvent& e)
{
    // Leaves before a gesture is opened, so the press changes no value and the release has nothing
    // to close.
    if (takenByMidiLearn())
        return;
    // An entry still open holds the gesture of the press that opened it, so it is dismissed before
    // a new gesture begins.
    cancelTypedEntry();
    const bool toDefault = e.mods.isCtrlDown() || e.mods.isAltDown();
    // A press is one of three things: a reset to the default, a possible click on the value text,
    // or the start of a drag.
    clickArmed_ = !toDefault && valueBounds_.contains(e.getPosition());
    dragging_ = !toDefault && !clickArmed_;

    // Drops what the last gesture left over: a position of 0.27 that had snapped to 0.25 starts
    // again from 0.25.
    gesturePosition_ = restingPosition(value_);
    // Must come before the default is written below, since it records the present value as the one
    // undo returns to.
    beginGesture();
    lastScreenY_ = e.getScreenY();

    if (toDefault && getParameterValues() != nullptr && getMainParameter() >= 0)
    {
        value_ = getParameterValues()->getDefaultValue(getMainParameter());
        gesturePosition_ = restingPosition(value_);
        repaint();
        // The gesture stays open after this; the release ends it and makes the undo step.
        recordValue();
        if (ParameterChanger* changer = getParameterChanger())
            changer->setParameterNotifyingHost(getMainParameter(), value_);
    }
}

void VEXRotary::mouseDrag(const juce::MouseEvent& e)
{
    if (isLearning())
        return;
    // Once the pointer has strayed, returning to the text does not make the press a click again.
    // It does not become a drag either, since dragging_ stays false.
    if (clickArmed_ && e.getDistanceFromDragStart() >= kDisarmDistance)
        clickArmed_ = false;
    if (!dragging_)
        return;

    const bool fine = e.mods.isShiftDown();
    const float multiplier =
        sensitivity_ *
        (fine ? (usesGesturePosition() ? kFineDragSteppedStep : kFineDragStep) : kDragStep);
    const int screenY = e.getScreenY();
    // Moving up raises the value.
    const float delta = static_cast<float>(lastScreenY_ - screenY) * multiplier;
    // Movement is measured from event to event, so pressing or releasing shift in mid-drag affects
    // later movement only and the knob does not jump.
    lastScreenY_ = screenY;

    // Small movements have to add up in gesturePosition_ when value_ is rounded. With 3 steps,
    // going from 0.5 to 0.55 still shows the middle step, and starting from value_ would lose the
    // 0.05 each time.
    const float base = usesGesturePosition() ? gesturePosition_ : value_;
    gesturePosition_ = std::clamp(base + delta, 0.0f, 1.0f);
    // Holding shift also switches snapping off, so values between snap points can be reached;
    // steps still apply.
    value_ = quantise(gesturePosition_, fine);
    if (ParameterChanger* changer = getParameterChanger(); changer != nullptr)
        changer->setParameterNotifyingHost(getMainParameter(), value_);
    recordValue();
    repaint();
}

void VEXRotary::mouseUp(const juce::MouseEvent& e)
{
    if (isLearning())
        return;
    dragging_ = false;
    // Both the press and the release have to be on the value text.
    const bool click = clickArmed_ && valueBounds_.contains(e.getPosition());
    clickArmed_ = false;
    if (click)
    {
        // The gesture is left open on purpose: the typed value belongs to it, and
        // inlineEditorFinished ends it.
        openTypedEntry();
        return;
    }
    endGesture(false);
}

void VEXRotary::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const bool fine = e.mods.isShiftDown();
    // With shift some systems turn the wheel into a horizontal one and others leave it
    // vertical: whichever axis moved counts. Without shift only the vertical one does, so a
    // sideways swipe changes nothing.
    const float movement = fine && wheel.deltaX != 0.0f ? wheel.deltaX : wheel.deltaY;
    // Comes before the learn test, so an event without movement does not choose a learn target.
    if (movement == 0.0f)
        return;
    if (takenByMidiLearn())
        return;
    // Has to precede the test of gestureOpen_, because finishing an entry closes the gesture that
    // the entry held.
    cancelTypedEntry();
    // A wheel step is a gesture of its own, and a run of them merges into one undo step; while
    // a press holds a gesture open (a drag, a ctrl- or alt-click, a press on the value text)
    // the step is part of that gesture, which its release ends.
    const bool ownGesture = !gestureOpen_ && getParameterChanger() != nullptr;
    if (ownGesture)
        beginGesture();

    const float delta = movement * (fine ? kFineWheelStep : kWheelStep);
    const float base = usesGesturePosition() ? gesturePosition_ : value_;
    const float before = value_;
    // A stepped knob's position stays between the middles of its first and last steps, and
    // moves to the middle of each step the wheel reaches: every step then takes the same
    // number of notches, up or down.
    const float lowest = stepped_ ? restingPosition(0.0f) : 0.0f;
    const float highest = stepped_ ? restingPosition(1.0f) : 1.0f;
    // With 3 steps the position stays between about 0.167 and 0.833, so turning on at an end
    // builds up no travel that must be undone first.
    gesturePosition_ = std::clamp(base + delta, lowest, highest);
    value_ = quantise(gesturePosition_, fine);
    // With 3 steps and notches of 0.075, the position goes from 0.5 to 0.575, 0.65 and 0.725; the
    // last reaches the top step and moves on to 0.833. Three notches down from there reach the
    // middle step again.
    if (stepped_ && value_ != before)
        gesturePosition_ = restingPosition(value_);
    repaint();
    if (ParameterChanger* changer = getParameterChanger(); changer != nullptr)
        changer->setParameterNotifyingHost(getMainParameter(), value_);

    // Within an outer gesture nothing is recorded here, because endGesture records value_ when
    // that gesture closes.
    if (ownGesture)
    {
        recordValue();
        endGesture(true);
    }
}

void VEXRotary::paint(juce::Graphics& g)
{
    paintControl(g);
    if (isLearning())
    {
        // isLearning has already shown that the config is not null. The controller number takes
        // the place of the value text.
        const MidiControlId controller =
            getMidiControlConfig()->getControllerForParameter(getMainParameter());
        paintMidiAssignment(g, controller.id != MidiControlId::kNone, controller.id);
    }
    else
    {
        paintOverlayText(g, getValueText());
    }
}

void VEXRotary::paintControl(juce::Graphics& g)
{
    // The frames lie side by side in one row, so the index times the frame width gives the left
    // edge: frame 10 at a width of 48 starts at 480.
    if (knobImage_ != nullptr && knobImage_->isValid())
        g.drawImage(*knobImage_, knobOrigin_.x, knobOrigin_.y, knobSize_.x, knobSize_.y,
                    getFrameIndex() * frameSize_.x, 0, frameSize_.x, frameSize_.y);
    paintLabel(g);
}

void VEXRotary::paintOverlayText(juce::Graphics& g, const juce::String& text)
{
    g.setColour(valueColour_);
    g.setFont(valueFont_);
    g.drawText(text, valueBounds_, juce::Justification::centred, true);
}

void VEXRotary::paintMidiAssignment(juce::Graphics& g, bool assigned, int controllerNumber)
{
    paintOverlayText(g, assigned ? juce::String(controllerNumber) : juce::String("-"));
}

void VEXRotary::paintLabel(juce::Graphics& g)
{
    if (label_.isEmpty())
        return;
    g.setColour(labelColour_);
    g.setFont(labelFont_);
    g.drawText(label_, labelBounds_, juce::Justification::centred, true);
}

void VEXRotary::inlineEditorFinished(InlineEditor*, bool changed, const juce::String& text)
{
    GetParameterValue* values = getParameterValues();
    // Without a change the knob keeps its value, but the gesture is ended below all the same, or
    // the host would see it stay open.
    if (changed && values != nullptr && getMainParameter() >= 0)
    {
        // Typed values ignore snap points but are still rounded to a step.
        value_ = quantise(values->getValueForText(getMainParameter(), text), true);
        gesturePosition_ = restingPosition(value_);
        if (ParameterChanger* changer = getParameterChanger(); changer != nullptr)
            changer->setParameterNotifyingHost(getMainParameter(), value_);
        repaint();
    }
    endGesture(false);
}

void VEXRotary::openTypedEntry()
{
    inlineEditor_.show(getValueText(), valueBounds_, false, this);
    // The editor may be null, so its look is set only when there is one.
    if (juce::TextEditor* editor = inlineEditor_.getTextEditor(); editor != nullptr)
    {
        editor->applyFontToAllText(valueFont_);
        editor->setJustification(juce::Justification::centred); // where the value stood
    }
}

void VEXRotary::cancelTypedEntry()
{
    inlineEditor_.finish(false);
}

bool VEXRotary::isLearning() const
{
    const MidiControlConfig* config = getMidiControlConfig();
    return config != nullptr && config->isLearning();
}

// Returns true when learn mode has used up the event; the caller must then return without touching
// the value.
bool VEXRotary::takenByMidiLearn()
{
    if (!isLearning())
        return false;
    getMidiControlConfig()->learnParameter(getMainParameter());
    return true;
}

void VEXRotary::recordValue()
{
    if (getMainParameter() >= 0)
        undo_.findOrAdd(getMainParameter()).newValue = value_;
}

void VEXRotary::beginGesture()
{
    // The value before the gesture has to be in the record when reset is called, so this runs
    // before value_ changes.
    recordValue();
    userGestureStarted();
    undo_.reset();
    if (ParameterChanger* changer = getParameterChanger(); changer != nullptr)
        changer->beginParameterChangeGesture(getMainParameter());
    // Set even without a ParameterChanger, so that endGesture still makes the undo step.
    gestureOpen_ = true;
}

void VEXRotary::endGesture(bool mergeUndo)
{
    // Lets callers end a gesture without knowing whether one is open; a second call makes no
    // second undo step.
    if (!gestureOpen_)
        return;
    // Cleared before the calls below, so code that comes back into the knob from them finds the
    // gesture closed.
    gestureOpen_ = false;
    if (ParameterChanger* changer = getParameterChanger(); changer != nullptr)
        changer->endParameterChangeGesture(getMainParameter());
    // The final value must be in the record before commit. Wheel gestures pass true for mergeUndo;
    // a drag, a reset and typed entry pass false and stay separate steps.
    recordValue();
    userValueChanged();
    if (UndoHandler* undo = getUndoHandler(); undo != nullptr)
        undo->addStep(undo_.commit(), mergeUndo);
}

} // namespace velmora
