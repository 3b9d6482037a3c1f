/*
 * Decodes a PNG in two steps: the header is read first, so the dimensions are checked before pixel
 * memory is taken, then libpng writes straight into a JUCE image, which is premultiplied in place.
 */
#include "ui/resources/png_decoder.h"

#include <png.h>

namespace velmora
{

namespace
{

/// Frees libpng's state of a read that did not finish.
struct PngRead
{
    png_image image{};
    PngRead() { image.version = PNG_IMAGE_VERSION; }
    ~PngRead() { png_image_free(&image); }
    PngRead(const PngRead&) = delete;
    PngRead& operator=(const PngRead&) = delete;
};

} // namespace

juce::Image decodePng(const void* data, std::size_t size)
{
    PngRead read;
    if (png_image_begin_read_from_memory(&read.image, data, size) == 0)
        return {};
    const std::size_t width = read.image.width;
    const std::size_t height = read.image.height;
    // The limit itself is allowed: 8192 by 8192 is exactly 2^26 pixels and passes, one more column
    // is refused.
    if (width == 0 || height == 0 || width * height > kMaxPngPixels)
        return {};

    // JUCE's ARGB pixels lie in memory as blue, green, red, alpha on little-endian machines.
    static_assert(juce::PixelARGB::indexB == 0 && juce::PixelARGB::indexA == 3);
    read.image.format = PNG_FORMAT_BGRA;
    juce::Image image(juce::Image::ARGB, static_cast<int>(width), static_cast<int>(height), false);
    {
        const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::writeOnly);
        // libpng counts the row stride in components, which for this 8-bit format are bytes, so
        // JUCE's byte stride fits unchanged.
        if (bitmap.pixelStride != 4 || png_image_finish_read(&read.image, nullptr, bitmap.data,
                                                             bitmap.lineStride, nullptr) == 0)
            return {};
        // libpng delivers colours not yet multiplied by alpha.
        for (int y = 0; y < bitmap.height; ++y)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(bitmap.getLinePointer(y));
            for (int x = 0; x < bitmap.width; ++x)
                pixel[x].premultiply();
        }
    }
    return image;
}

} // namespace velmora
