// Pictures: any bytes decoded as a PNG resource by the project's decoder, and drawn.
#include "fuzz/fuzz_support.h"
#include "ui/resources/png_decoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::startJuceForTheRun();
    const juce::Image picture = velmora::decodePng(data, size);
    if (picture.isValid())
    {
        juce::Image image(juce::Image::ARGB, 48, 48, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        g.drawImageAt(picture, -picture.getWidth() / 2, -picture.getHeight() / 2);
    }
    return 0;
}
