#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace velmora
{

/// The PNG picture in `size` bytes at `data` as an ARGB image; a null image for data that is
/// not a whole, undamaged PNG, or for a picture of more than `kMaxPngPixels` pixels.
///
/// JUCE's own PNG reader, built on the system's libpng, cannot recover from libpng's errors:
/// its error handler returns where libpng expects it to jump, so any damaged PNG crashes the
/// process. This reader goes through libpng's simplified interface, which handles its errors
/// itself. Colours come out in sRGB (a gamma chunk is honoured), premultiplied as JUCE keeps
/// them.
juce::Image decodePng(const void* data, std::size_t size);

inline constexpr std::size_t kMaxPngPixels = std::size_t{1} << 26;

} // namespace velmora
