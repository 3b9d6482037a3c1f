#pragma once

#include "core/undo/undo_step_creator.h"
#include "ui/views/inline_editor.h"
#include "ui/widgets/widget.h"
#include "ui/widgets/widget_mixins.h"

#include <vector>

namespace velmora
{

class ImageResourceHolder;

/// The knob bound to one parameter (its main parameter): a frame of the knob strip
/// "plugin/rotary.png" (256 frames side by side) that follows the value, a label under it and
/// the value text. Vertical drag and the wheel change it, ctrl- or alt-click sets the default;
/// every gesture is one change gesture for the host and one undo step. In MIDI-learn display it
/// shows the assigned controller and a click or wheel makes its parameter the learn target.
/// Values are normalised (0..1). Message thread.
///
/// The wheel: each notch outside a press is a gesture of its own (a run of them merges into one
/// undo step); a notch while a press holds a gesture open belongs to that gesture, whatever the
/// order of press, notch and release. Without shift only the vertical axis counts: a wheel
/// event that does not move on it (a sideways swipe) does nothing at all. On a stepped knob
/// every step takes the same number of notches, up or down.
///
/// Typed entry: a press and release on the value text without moving 3 pixels opens an inline
/// editor over the value text, holding the value text in the value font. The change gesture
/// opened by the press stays open until the entry ends: a committed, changed text goes through
/// the parameter's text-to-value conversion, and commit or cancel then ends the gesture, so that
/// typed entry is one host gesture and at most one undo step. A change of the parameter from
/// outside, a new press or a wheel step cancel an open entry.
class VEXRotary : public ExposedWidget,
                  public InlineEditor::Listener,
                  public CanUndo,
                  public UsesParameters,
                  public UsesProcessCoreCallback
{
public:
    /// How snap points apply to the user's gestures.
    enum SnapMode
    {
        kSnapFree = 0,
        kSnapAlways = 1, ///< always to the nearest snap point
        kSnapNear = 2    ///< only within `kSnapThreshold` of a snap point
    };
    static constexpr float kDragSensitivity = 0.0001f;
    static constexpr float kSnapThreshold = 0.025f;
    static constexpr int kNumFrames = 256;

    /// Reads the knob strip through `ImageResourceHolder::getInstance`.
    VEXRotary();
    /// Throws std::runtime_error ("Could not find file …") when the strip is missing; a strip
    /// that is no picture is kept and never drawn.
    explicit VEXRotary(ImageResourceHolder& images);
    /// Closes an open typed entry without reporting it, and ends an open change gesture at the
    /// host.
    ~VEXRotary() override;

    /// Stepped with `steps` (2 or more) evenly spaced values; re-quantises the value without
    /// snapping.
    void setNumSteps(int steps);
    void setSnapMode(int mode);
    /// Callers add the points in ascending order.
    void addSnapPoint(float point);
    void setLabel(const juce::String& text);
    void setLabelFont(const juce::Font& font);
    void setValueFont(const juce::Font& font);

    /// The parameter's display text; empty without a parameter.
    virtual juce::String getValueText() const;

    /// The value as shown and sent: quantised.
    float getValue() const noexcept { return value_; }
    /// The running, unquantised position of a drag or wheel gesture.
    float getGesturePosition() const noexcept { return gesturePosition_; }
    /// Whether a change gesture is open (from a press until its release).
    bool isGestureOpen() const noexcept { return gestureOpen_; }
    /// The frame of the strip that the value shows, 0..255.
    int getFrameIndex() const noexcept;
    /// `value` as the knob would show it; `ignoreSnapping` while shift is held and for values
    /// from outside the knob.
    float quantise(float value, bool ignoreSnapping) const;
    /// The gesture position from which a gesture on the shown value `shown` starts: the value
    /// itself, or on a stepped knob the middle of the range of positions that show it, so that
    /// the first step up takes as long as the first step down.
    float restingPosition(float shown) const;

    void applySkin(int requestedWidth, int requestedHeight) override;
    void refresh() override;
    /// A change from outside: cancels an open typed entry, is shown at once, and the gesture
    /// position follows when no gesture is under way, so that the next wheel step starts from
    /// what is shown. The echo of the value the knob shows changes nothing.
    void exposedParameterChanged(int index, float value) override;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;

    void paintControl(juce::Graphics& g) override;
    void paintOverlayText(juce::Graphics& g, const juce::String& text) override;
    void paintMidiAssignment(juce::Graphics& g, bool assigned, int controllerNumber) override;
    void paintLabel(juce::Graphics& g) override;

    /// The end of typed entry: a changed text sets the parameter to the value the parameter
    /// reads from it (quantised without snapping); commit or cancel then end the gesture.
    void inlineEditorFinished(InlineEditor* editor, bool changed,
                              const juce::String& text) override;
    /// The open typed entry's text editor, or null.
    juce::TextEditor* getTypedEntryEditor() const noexcept { return inlineEditor_.getTextEditor(); }

private:
    /// Opens typed entry over the value text; the change gesture stays open until it ends.
    void openTypedEntry();
    /// Closes an open typed entry without committing it; nothing while there is none.
    void cancelTypedEntry();
    bool isLearning() const;
    /// Learn target on a click or wheel in MIDI-learn display; true when it took the event.
    bool takenByMidiLearn();
    bool usesGesturePosition() const noexcept { return stepped_ || snapMode_ != kSnapFree; }
    void recordValue();
    void beginGesture();
    /// Ends the change gesture and hands the gesture's undo step over.
    void endGesture(bool mergeUndo);

    const juce::Image* knobImage_ = nullptr;
    juce::Point<int> knobSize_;
    juce::Point<int> knobOrigin_;
    juce::Point<int> frameSize_;
    juce::Rectangle<int> labelBounds_;
    juce::String label_;
    juce::Colour labelColour_;
    juce::Font labelFont_;
    float value_ = 0.0f;
    float gesturePosition_ = 0.0f;
    bool dragging_ = false;
    bool gestureOpen_ = false;
    int lastScreenY_ = 0;
    float sensitivity_ = kDragSensitivity;
    bool stepped_ = false;
    int numSteps_ = 0;
    int snapMode_ = kSnapFree;
    float snapThreshold_ = kSnapThreshold;
    std::vector<float> snapPoints_;
    juce::Rectangle<int> valueBounds_;
    juce::Colour valueColour_;
    juce::Font valueFont_;
    bool clickArmed_ = false;
    undostepcreator::ExposedParameter undo_;
    InlineEditor inlineEditor_{this};
};

} // namespace velmora
