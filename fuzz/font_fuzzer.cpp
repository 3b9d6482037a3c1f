// Fonts: any bytes offered as the product's font file, opened the way the editor opens its
// faces, and text drawn with the face when it opened.
#include "fuzz/fuzz_support.h"
#include "ui/resources/font_holder.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::startJuceForTheRun();
    velmora::FontHolder fonts(
        [data, size](const juce::String&) {
            return velmora::ResourceData{size, data};
        });
    try
    {
        const juce::Font font = fonts.getRegular();
        juce::Image image(juce::Image::ARGB, 120, 24, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        g.setFont(font);
        g.drawText("Velmora -0.8 dB", image.getBounds(), juce::Justification::centred);
    }
    catch (const std::exception&)
    {
        // "Could not read font …": the editor falls back to the default font.
    }
    return 0;
}
