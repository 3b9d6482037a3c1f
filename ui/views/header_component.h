#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{

/// The header bar's panel: fills itself with the panel grey and casts JUCE's default drop
/// shadow; clicks go to its children only.
class HeaderComponent : public juce::Component
{
public:
    static constexpr juce::uint32 kFill = 0xff484848;

    HeaderComponent();
    ~HeaderComponent() override;

    void paint(juce::Graphics& g) override;

private:
    juce::DropShadower shadower_{juce::DropShadow(juce::Colour(0x90000000), 4, {0, 0})};
};

} // namespace velmora
