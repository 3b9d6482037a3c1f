#pragma once

#include "core/undo/undo_step_creator.h"
#include "ui/widgets/widget.h"
#include "ui/widgets/widget_mixins.h"

#include <array>
#include <memory>

namespace velmora
{

/// A two-state control bound to its main parameter: on while the parameter's normalised value
/// is at least 0.5. A click toggles the parameter between 0 and 1 inside one change gesture
/// and makes one undo step; a ctrl- or alt-click sets it from its default. In MIDI-learn
/// display a click only makes the parameter the learn target, and the button shows the
/// controller bound to it. Message thread.
class VEXButtonBase : public ExposedWidget,
                      public CanUndo,
                      public UsesParameters,
                      public UsesProcessCoreCallback
{
public:
    VEXButtonBase();

    void applySkin(int requestedWidth, int requestedHeight) override;
    void refresh() override;
    void exposedParameterChanged(int index, float value) override;

    void paintMidiAssignment(juce::Graphics& g, bool assigned, int controllerNumber) override;

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    bool isOn() const noexcept { return state_; }
    bool isPressed() const noexcept { return pressed_; }
    bool isHovering() const noexcept { return hover_; }
    const juce::String& getCaption() const noexcept { return caption_; }
    void setCaption(const juce::String& caption);

    /// The button's on test: the one-step form of the widgets' step test.
    static bool isOnValue(float normalised) noexcept;

protected:
    const juce::Rectangle<int>& getCaptionBounds() const noexcept { return captionBounds_; }
    /// Draws the caption when the skin asks for it.
    void paintCaption(juce::Graphics& g) const;

private:
    void performClick(juce::Point<int> pressPoint);
    bool isLearning() const;

    bool state_ = false;
    bool modifier_ = false;
    bool pressed_ = false;
    bool hover_ = false;

    juce::Colour overlayColour_;
    juce::Rectangle<int> overlayBox_;
    juce::String caption_{"Button"};
    juce::Rectangle<int> captionBounds_;
    juce::Colour captionColour_;
    juce::Font captionFont_;
    juce::Rectangle<int> midiTextBounds_;
    juce::Colour midiTextColour_;
    juce::Font midiTextFont_;

    undostepcreator::ExposedParameter undoRecord_;
};

/// A parameter button drawn from the pictures "plugin/button_off.png", "plugin/button_on.png"
/// and "plugin/button_depressed.png" (widget type 2).
class VEXButton final : public VEXButtonBase
{
public:
    /// Throws std::runtime_error ("Could not find file …") when a picture is missing.
    VEXButton();

    void applySkin(int requestedWidth, int requestedHeight) override;
    void paintControl(juce::Graphics& g) override;

private:
    juce::Image offImage_;
    juce::Image onImage_;
    /// Stays null in this product: hovering shows the off picture.
    juce::Image hoverImage_;
    juce::Image depressedImage_;
    juce::Rectangle<int> imageSource_;
    juce::Rectangle<int> imageBounds_;
};

/// A parameter button drawn from up to six drawables, scaled uniformly into its top-left
/// corner (widget type 26). It owns them; a missing one is not drawn.
class SVGButton final : public VEXButtonBase
{
public:
    enum class Look
    {
        off,
        offHover,
        offPressed,
        on,
        onHover,
        onPressed
    };

    void setDrawable(Look look, std::unique_ptr<juce::Drawable> drawable);

    void applySkin(int requestedWidth, int requestedHeight) override;
    void paintControl(juce::Graphics& g) override;

private:
    std::array<std::unique_ptr<juce::Drawable>, 6> drawables_;
};

} // namespace velmora
