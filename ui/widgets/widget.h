#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{

class MidiControlConfig;
class WidgetFactory;

/// A control of the editor: a component that a `WidgetFactory` creates from a type id, names
/// with a widget id, skins, wires to the processor's interfaces (through the mix-ins it derives
/// from) and places. Message thread.
///
/// Ownership: a widget belongs to the component hierarchy. A widget deletes the child
/// components it still holds when it goes (the factory adds widgets to their parent widget as
/// children), and leaves its factory's set of created widgets.
class Widget : public juce::Component
{
public:
    Widget() = default;
    ~Widget() override;

    /// Takes sizes, colours, pictures and fonts from the skin and the resource caches for the
    /// requested size (0 when the caller leaves it to the widget) and sets the preferred size.
    virtual void applySkin(int requestedWidth, int requestedHeight);
    /// Brings the widget up to date with what it shows.
    virtual void refresh();
    /// Called when the user starts a gesture on the widget.
    virtual void userGestureStarted();
    /// Called after the user changed the value.
    virtual void userValueChanged();

    /// 0 until a factory creates the widget.
    int getWidgetId() const noexcept { return widgetId_; }
    void setWidgetId(int id) noexcept { widgetId_ = id; }

    /// The owner is the editor's component that owns the factory; all three may be null.
    void setContext(juce::Component* owner, WidgetFactory* factory,
                    MidiControlConfig* midiConfig) noexcept;
    juce::Component* getOwner() const noexcept { return owner_; }
    /// Null once the factory is gone.
    WidgetFactory* getFactory() const noexcept { return factory_; }
    MidiControlConfig* getMidiControlConfig() const noexcept { return midiConfig_; }

    /// 0 by 0 until `applySkin` sets it.
    int getPreferredWidth() const noexcept { return preferredWidth_; }
    int getPreferredHeight() const noexcept { return preferredHeight_; }

protected:
    void setPreferredSize(int width, int height) noexcept;

private:
    friend class WidgetFactory;

    int widgetId_ = 0;
    juce::Component* owner_ = nullptr;
    WidgetFactory* factory_ = nullptr;
    MidiControlConfig* midiConfig_ = nullptr;
    int preferredWidth_ = 0;
    int preferredHeight_ = 0;

    JUCE_DECLARE_NON_COPYABLE(Widget)
};

/// A widget bound to a parameter, drawn in layers: the control, a text over it, the MIDI
/// assignment and the label. Each layer draws nothing by default.
class ExposedWidget : public Widget
{
public:
    virtual void paintControl(juce::Graphics& g);
    virtual void paintOverlayText(juce::Graphics& g, const juce::String& text);
    /// `controllerNumber` is meaningful only when `assigned`.
    virtual void paintMidiAssignment(juce::Graphics& g, bool assigned, int controllerNumber);
    virtual void paintLabel(juce::Graphics& g);
};

} // namespace velmora
