// Icons: any bytes read as an SVG resource by the holder the editor draws with, recoloured as
// the widgets recolour icons, and drawn.
#include "fuzz/fuzz_support.h"
#include "ui/resources/recoloured_icon.h"
#include "ui/resources/svg_resource_holder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::startJuceForTheRun();
    velmora::SvgResourceHolder holder(
        [data, size](const juce::String&) {
            return velmora::ResourceData{size, data};
        });
    const auto icon =
        velmora::loadRecolouredIcon(holder, "framework/icon.svg", juce::Colour(0xff123456));
    if (icon != nullptr)
    {
        juce::Image image(juce::Image::ARGB, 48, 48, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        icon->drawWithin(g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
    return 0;
}
