#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{

/// A one-shot repaint: `startTimer(ms)` repaints the component `ms` after the last start, so a
/// burst of requests (a resize drag) gives one repaint. Message thread.
class PaintMeLater final : public juce::Timer
{
public:
    /// The delay the editor uses after a resize, in milliseconds.
    static constexpr int kResizeDelayMs = 50;

    /// `component` is not owned; a component deleted before the timer fires is not repainted.
    explicit PaintMeLater(juce::Component* component);
    ~PaintMeLater() override;

    void timerCallback() override;

private:
    juce::Component::SafePointer<juce::Component> component_;
};

} // namespace velmora
