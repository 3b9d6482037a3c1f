/*
 * Tests how ImageResourceHolder decodes and caches packed images. A small PNG made in memory is
 * packed whole and in damaged forms, and each is fetched by its path. The whole one gives a valid
 * image after a single lookup, an unreadable one gives a pointer to a null image, and a path that
 * is not in the package throws.
 */
#include "tests/ui/resources/package_lookup.h"
#include "ui/resources/image_resource_holder.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::PackageLookup;
using test::PackageTree;

std::string pngOf(const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return {static_cast<const char*>(out.getData()), out.getDataSize()};
}

TEST(ImageHolder, DecodesPngOnceAndGivesNullImagesForTheRest)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::Image picture(juce::Image::ARGB, 3, 2, true);
    picture.setPixelAt(2, 1, juce::Colour(0xff123456));
    picture.setPixelAt(0, 0, juce::Colour(0x80ff0000));
    const std::string png = pngOf(picture);
    std::string damaged = png; // a flipped bit in the last chunk before IEND
    // IEND fills the last 12 bytes of a PNG, and the 4 before it are the checksum of the preceding
    // chunk. Size - 16 is thus the first checksum byte: the chunk's data stay intact and only the
    // checksum is wrong.
    damaged[damaged.size() - 16] = static_cast<char>(damaged[damaged.size() - 16] ^ 0x10);

    // The cuts end at different stages: 4 bytes are half the signature, while 33 are the 8-byte
    // signature and the 25-byte IHDR chunk, which gives the dimensions but no pixels.
    PackageTree tree;
    tree.file("picture.png", png)
        .file("short.png", png.substr(0, 4))
        .file("cut.png", png.substr(0, png.size() / 2))
        .file("header.png", png.substr(0, 33))
        .file("damaged.png", damaged)
        .file("text.png", "certainly not a picture");
    PackageLookup packages(tree);
    ImageResourceHolder holder(packages.lookup());

    const juce::Image* decoded = holder.get("framework/picture.png");
    ASSERT_NE(decoded, nullptr);
    ASSERT_TRUE(decoded->isValid());
    EXPECT_EQ(decoded->getWidth(), 3);
    EXPECT_EQ(decoded->getHeight(), 2);
    EXPECT_EQ(decoded->getPixelAt(2, 1), juce::Colour(0xff123456));
    // As JUCE's own reader gives it, in its rounding of a half-transparent pixel.
    const juce::Image byJuce = juce::ImageFileFormat::loadFrom(png.data(), png.size());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(decoded->getPixelAt(x, y).getARGB(), byJuce.getPixelAt(x, y).getARGB())
                << x << ", " << y;
    EXPECT_EQ(decoded->getPixelAt(0, 0).getAlpha(), 0x80);
    // The same pointer and a count still at 1 show that the second call was answered without a
    // lookup.
    EXPECT_EQ(holder.get("framework/picture.png"), decoded);
    EXPECT_EQ(packages.calls, 1);

    // JUCE's own reader crashes on the damaged ones.
    for (const char* path : {"framework/short.png", "framework/cut.png", "framework/header.png",
                             "framework/damaged.png", "framework/text.png"})
    {
        const juce::Image* image = holder.get(path);
        ASSERT_NE(image, nullptr) << path;
        EXPECT_TRUE(image->isNull()) << path;
    }
    EXPECT_THROW(holder.get("framework/missing.png"), std::runtime_error);
}

} // namespace
} // namespace velmora
