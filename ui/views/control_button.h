#pragma once

#include "base/listener_list.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace velmora
{

/// The rectangle in which a drawable of `drawableBounds` is drawn into `area`: the full width
/// and a height in the drawing's proportion when the drawing is no taller than wide, else the
/// full height and a width in proportion; centred in `area`. A true aspect fit for square areas,
/// which is where the kit uses it. Empty for a drawing without width or height.
juce::Rectangle<float> fitDrawableInto(juce::Rectangle<float> drawableBounds,
                                       juce::Rectangle<float> area);

/// The kit's small push button for components outside the widget factory: it reacts only inside
/// its hit area, tracks hover and press, and tells its listeners of the press (as a click) and
/// of the release. It wants the keyboard focus unless told otherwise. Message thread.
class ControlButton : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /// Never called by the button; kept for listeners that share the interface.
        virtual void controlButtonPressed(ControlButton* button, bool pressed);
        /// At the press inside the hit area.
        virtual void controlButtonClicked(ControlButton* button);
        /// At the release that ends a press, wherever the mouse is.
        virtual void controlButtonReleased(ControlButton* button);
    };

    ControlButton();
    ~ControlButton() override;

    /// Duplicates are allowed; the listener is not owned and must remove itself before it goes.
    void addListener(Listener* listener);
    /// Removes every occurrence, also from inside a notification.
    void removeListener(Listener* listener);

    /// Where the button reacts, in local coordinates; asked at every resize. The whole button by
    /// default.
    virtual juce::Rectangle<int> getHitArea();

    bool isOverHitArea() const noexcept { return overHitArea_; }
    bool isPressed() const noexcept { return pressed_; }
    /// The mouse is inside the component (hit area or not).
    bool isEntered() const noexcept { return entered_; }

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void resized() override;

private:
    void updateOverHitArea(juce::Point<float> position);

    juce::Rectangle<int> hitArea_;
    bool overHitArea_ = false;
    bool pressed_ = false;
    bool entered_ = false;
    ListenerList<Listener*> listeners_;
};

/// A control button drawn from up to four drawables, each over an optional background colour:
/// look 0 normal, 1 mouse inside, 2 unused, 3 pressed. A look without a drawable falls back to
/// look 0. Reacts on its whole bounds.
class SVGControlButton : public ControlButton
{
public:
    static constexpr int kNormal = 0;
    static constexpr int kOver = 1;
    static constexpr int kPressed = 3;
    static constexpr int kLooks = 4;

    SVGControlButton();
    ~SVGControlButton() override;

    /// `index` 0 to 3; replaces (and deletes) the look's drawable. Other indices are ignored.
    void setDrawable(int index, std::unique_ptr<juce::Drawable> drawable);
    const juce::Drawable* getDrawable(int index) const noexcept;
    /// Transparent (nothing filled) until set. Other indices are ignored.
    void setBackgroundColour(int index, juce::Colour colour);

    /// The look painted in the current state.
    int getLookIndex() const noexcept;

    juce::Rectangle<int> getHitArea() override;
    void paint(juce::Graphics& g) override;

private:
    std::array<std::unique_ptr<juce::Drawable>, kLooks> drawables_;
    std::array<juce::Colour, kLooks> colours_{};
};

} // namespace velmora
