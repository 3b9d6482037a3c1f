#include "base/resources/resource_manager.h"
#include "ui/resources/drawable_finder.h"
#include "ui/resources/image_resource_holder.h"
#include "ui/resources/recoloured_icon.h"
#include "ui/resources/svg_resource_holder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmora
{
namespace
{

// The pictures of the built packages, read through the same holders as the editor.
class PackedPictures : public ::testing::Test
{
protected:
    PackedPictures()
    {
        for (const char* name : {"framework", "plugin"})
        {
            juce::MemoryBlock& block = blocks_.emplace_back();
            EXPECT_TRUE(juce::File(VELMORA_PACKAGE_FOLDER)
                            .getChildFile(juce::String(name) + ".vrb")
                            .loadFileAsData(block));
            manager_.addPackage(name, block.getData(), block.getSize());
        }
        const auto lookup = [this](const juce::String& path)
        { return manager_.getResourceData(path.toStdString()); };
        svgs_ = std::make_unique<SvgResourceHolder>(lookup);
        images_ = std::make_unique<ImageResourceHolder>(lookup);
    }

    /// The drawable drawn into a square of `side` pixels, fitted and centred.
    static juce::Image draw(juce::Drawable& drawable, int side)
    {
        juce::Image image(juce::Image::ARGB, side, side, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        drawable.drawWithin(g, image.getBounds().toFloat(), juce::RectanglePlacement::centred,
                            1.0f);
        return image;
    }

    juce::ScopedJuceInitialiser_GUI juce_;
    std::vector<juce::MemoryBlock> blocks_;
    ResourceManager manager_;
    std::unique_ptr<SvgResourceHolder> svgs_;
    std::unique_ptr<ImageResourceHolder> images_;
};

TEST_F(PackedPictures, EveryIconHasAnIconGroupThatTakesTheColour)
{
    const juce::Colour colour(0xff123456);
    for (const char* name :
         {"categories", "drop", "favourite", "folder", "hide", "show", "info", "locked", "preset",
          "midi", "next", "prev", "redo", "undo", "search", "usage", "voices"})
    {
        const juce::String path = juce::String("framework/") + name + ".svg";
        SCOPED_TRACE(path);
        ASSERT_NE(svgs_->get(path), nullptr);
        const std::unique_ptr<juce::Drawable> icon = loadRecolouredIcon(*svgs_, path, colour);
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(drawablefinder::findNamed(icon.get(), "icon"), nullptr);

        // Every covered pixel shows the colour (to the rounding where shapes overlap), and the
        // icon covers a fair part of its square.
        const juce::Image image = draw(*icon, 32);
        int covered = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const juce::Colour pixel = image.getPixelAt(x, y);
                if (pixel.getAlpha() < 255)
                    continue;
                ++covered;
                EXPECT_NEAR(pixel.getRed(), colour.getRed(), 2) << x << ", " << y;
                EXPECT_NEAR(pixel.getGreen(), colour.getGreen(), 2) << x << ", " << y;
                EXPECT_NEAR(pixel.getBlue(), colour.getBlue(), 2) << x << ", " << y;
            }
        EXPECT_GT(covered, 32 * 32 / 10);
    }
}

TEST_F(PackedPictures, TheLogoFitsBelowTheKnobsAtItsWidth)
{
    const std::unique_ptr<juce::Drawable> logo = svgs_->createCopy("plugin/logo.svg");
    ASSERT_NE(logo, nullptr);
    const juce::Rectangle<float> bounds = logo->getDrawableBounds();
    ASSERT_GT(bounds.getWidth(), 0.0f);
    // 105 units wide, its top at 104 units in the 161-unit panel.
    const int height = static_cast<int>(bounds.getHeight() / bounds.getWidth() * 105.0f);
    EXPECT_GE(height, 10);
    EXPECT_LE(104 + height, 161);
}

TEST_F(PackedPictures, ThePanelPicturesHaveTheirSizes)
{
    struct Case
    {
        const char* path;
        int width;
        int height;
    };
    // The background covers the 530 by 161 panel at the factor the knob shadows are painted
    // with; the strip holds 256 frames of 96 pixels; a button is 23 pixels square.
    for (const Case& picture :
         {Case{"plugin/background.png", 2020, 614}, Case{"plugin/rotary.png", 256 * 96, 96},
          Case{"plugin/rotary_shadow.png", 48, 48}, Case{"plugin/button_off.png", 23, 23},
          Case{"plugin/button_on.png", 23, 23}, Case{"plugin/button_depressed.png", 23, 23}})
    {
        SCOPED_TRACE(picture.path);
        const juce::Image* image = images_->get(picture.path);
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(image->isValid());
        EXPECT_EQ(image->getWidth(), picture.width);
        EXPECT_EQ(image->getHeight(), picture.height);
    }
}

// Frame i shows the value i / 255: the accent-coloured part of the ring grows from nothing
// at the minimum to its whole length at the maximum.
TEST_F(PackedPictures, TheKnobStripRunsFromTheMinimumToTheMaximum)
{
    const juce::Image* strip = images_->get("plugin/rotary.png");
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->getWidth(), 256 * 96);
    const auto accentPixels = [&](int frame)
    {
        int count = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = frame * 96; x < frame * 96 + 96; ++x)
            {
                const juce::Colour pixel = strip->getPixelAt(x, y);
                if (pixel.getAlpha() > 200 && pixel.getBlue() > 200 && pixel.getRed() < 80)
                    ++count;
            }
        return count;
    };
    int previous = accentPixels(0);
    EXPECT_EQ(previous, 0);
    for (const int frame : {32, 64, 127, 191, 255})
    {
        const int count = accentPixels(frame);
        EXPECT_GT(count, previous) << "frame " << frame;
        previous = count;
    }
}

} // namespace
} // namespace velmora
