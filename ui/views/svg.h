#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

/// Draws one drawable stretched over its bounds, at full opacity. Message thread.
class Svg final : public juce::Component
{
public:
    /// `drawable` may be null: then nothing is drawn.
    explicit Svg(std::unique_ptr<juce::Drawable> drawable);
    ~Svg() override;

    /// The drawing's height divided by its width (of the drawable's bounds); 0 without a
    /// drawable or for a drawing without width. Callers size the component by it.
    double getAspectRatio() const;

    const juce::Drawable* getDrawable() const noexcept { return drawable_.get(); }

    void paint(juce::Graphics& g) override;

private:
    std::unique_ptr<juce::Drawable> drawable_;
};

} // namespace velmora
