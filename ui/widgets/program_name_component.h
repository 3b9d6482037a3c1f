#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{

class UICommandHandler;

/// The header's box with the current program's name: a click opens the preset manager, the
/// wheel steps through the programs. Message thread.
class ProgramNameComponent final : public juce::Component
{
public:
    static constexpr int kOpenPresetManager = 1021;
    static constexpr int kPreviousProgram = 1001;
    static constexpr int kNextProgram = 1002;

    /// `handler` may be null (the box sends nothing) and must outlive the box. A missing font
    /// or arrow leaves JUCE's default font and no arrow.
    explicit ProgramNameComponent(UICommandHandler* handler);

    /// Repaints only when the name differs.
    void setProgramName(const juce::String& name);
    const juce::String& getProgramName() const noexcept { return name_; }

    void paint(juce::Graphics& g) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    /// Up (or, with shift, the axis that moved) steps back, down steps on.
    void mouseWheelMove(const juce::MouseEvent& event,
                        const juce::MouseWheelDetails& wheel) override;

private:
    UICommandHandler* handler_;
    juce::Font font_;
    juce::String name_;
    bool hover_ = false;
    /// Belongs to the drawable cache.
    const juce::Drawable* arrow_ = nullptr;
};

} // namespace velmora
