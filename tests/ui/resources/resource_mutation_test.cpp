// Damaged resources from the built packages, through the holders the editor draws with: each
// icon, picture and face of the real packages is damaged with a fixed seed, decoded and drawn.
// A resource either gives nothing or something that draws; the packages themselves, damaged,
// either fail to load or answer every lookup with bytes or an error.
#include "base/resources/resource_manager.h"
#include "base/resources/shared_resources.h"
#include "tests/support/mutation.h"
#include "ui/resources/font_holder.h"
#include "ui/resources/image_resource_holder.h"
#include "ui/resources/png_decoder.h"
#include "ui/resources/svg_resource_holder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora
{
namespace
{

// Each test runs this many rounds on a fresh fixture, so both begin from the same seed. The
// mutator then keeps advancing, so every round continues from the state the one before it left.
constexpr int kRounds = 200;

const char* const kIcons[] = {"categories", "drop",   "favourite", "folder", "hide",  "show",
                              "info",       "locked", "preset",    "midi",   "next",  "prev",
                              "redo",       "undo",   "search",    "usage",  "voices"};
const char* const kPictures[] = {"background", "rotary",    "rotary_shadow",
                                 "button_off", "button_on", "button_depressed"};
const char* const kFaces[] = {"Light", "Regular", "Semibold"};

class ResourceMutation : public ::testing::Test
{
protected:
    // Reads both packages, then takes out every icon, picture and face as an undamaged original.
    // The tests only ever damage copies, so no round builds on the damage of an earlier one.
    ResourceMutation()
    {
        for (const char* name : {"framework", "plugin"})
        {
            juce::MemoryBlock block;
            // Fatal assertions return from their function, which a constructor does not allow, so
            // a failed load is recorded here and the constructor goes on.
            EXPECT_TRUE(juce::File(VELMORA_PACKAGE_FOLDER)
                            .getChildFile(juce::String(name) + ".vrb")
                            .loadFileAsData(block));
            packages_.emplace_back(static_cast<const char*>(block.getData()), block.getSize());
        }
        // Packages are registered only once both strings are in the vector. Adding another string
        // could move the earlier ones and leave a pointer taken before that pointing at freed
        // memory.
        manager_.addPackage("framework", packages_[0].data(), packages_[0].size());
        manager_.addPackage("plugin", packages_[1].data(), packages_[1].size());
        for (const char* icon : kIcons)
            svgs_.push_back(resource(juce::String("framework/") + icon + ".svg"));
        svgs_.push_back(resource("plugin/logo.svg"));
        for (const char* picture : kPictures)
            pngs_.push_back(resource(juce::String("plugin/") + picture + ".png"));
        for (const char* face : kFaces)
            fonts_.push_back(resource(juce::String("plugin/Font-") + face + ".ttf"));
    }

    // Copies the bytes into a string of its own. The size is passed along, so zero bytes inside a
    // picture or a font do not cut it short.
    std::string resource(const juce::String& path) const
    {
        const ResourceData data = manager_.getResourceData(path.toStdString());
        return {reinterpret_cast<const char*>(data.data), data.size};
    }

    /// A lookup that answers every path with `bytes`.
    static ResourceLookup answering(const std::string& bytes)
    {
        // The string is captured by reference and the result points into it, so the argument must
        // be a named string that outlives the holder using this lookup.
        return [&bytes](const juce::String&) {
            return ResourceData{bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data())};
        };
    }

    static juce::Image canvas()
    {
        return {juce::Image::ARGB, 48, 48, true, juce::SoftwareImageType()};
    }

    // The list must not be empty, since the drawn number is used directly as an index.
    const std::string& pick(const std::vector<std::string>& from)
    {
        return from[mutator_.below(from.size())];
    }

    // Declared first, so JUCE is running before the other members are built and shuts down after
    // they are gone.
    juce::ScopedJuceInitialiser_GUI juce_;
    std::vector<std::string> packages_;
    ResourceManager manager_;
    std::vector<std::string> svgs_;
    std::vector<std::string> pngs_;
    std::vector<std::string> fonts_;
    // The choice of a resource and its damage both draw from this one generator. To see a failing
    // round again, run the rounds before it too; adding or removing a draw changes everything that
    // follows.
    test::Mutator mutator_{0x5eed0201};
};

TEST_F(ResourceMutation, DamagedIconsPicturesAndFacesGiveNothingOrSomethingThatDraws)
{
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE(round);
        // Icons are text, so they get damage made for text as well as raw byte damage. The drawn
        // chance decides which of the two this round uses.
        const std::string svg = mutator_.chance(80) ? mutator_.damageText(pick(svgs_))
                                                    : mutator_.damageBytes(pick(svgs_));
        SvgResourceHolder svgs(answering(svg));
        std::unique_ptr<juce::Drawable> icon;
        // The path is arbitrary because the lookup ignores it. A null copy is an accepted result
        // for a damaged icon; an exception is not.
        ASSERT_NO_THROW(icon = svgs.createCopy("framework/icon.svg"));
        if (icon != nullptr)
        {
            auto image = canvas();
            juce::Graphics g(image);
            icon->drawWithin(g, image.getBounds().toFloat(), juce::RectanglePlacement::centred,
                             1.0f);
        }

        const std::string png = mutator_.damageBytes(pick(pngs_));
        ImageResourceHolder images(answering(png));
        const juce::Image* picture = nullptr;
        ASSERT_NO_THROW(picture = images.get("plugin/picture.png"));
        // A picture that cannot be decoded comes back as an invalid image behind a valid pointer,
        // unlike an icon, which comes back as null.
        ASSERT_NE(picture, nullptr);
        if (picture->isValid())
        {
            // Both sides are widened before multiplying, so the product of a large width and
            // height cannot overflow an int and slip under the limit.
            EXPECT_LE(static_cast<std::size_t>(picture->getWidth()) *
                          static_cast<std::size_t>(picture->getHeight()),
                      kMaxPngPixels);
            auto image = canvas();
            juce::Graphics g(image);
            g.drawImageAt(*picture, 0, 0);
        }

        const std::string face = mutator_.damageBytes(pick(fonts_));
        FontHolder fonts(answering(face));
        // Fonts report failure by throwing, so this part accepts either a usable font or the one
        // expected error. Another message fails the check.
        try
        {
            const juce::Font font = fonts.getRegular();
            auto image = canvas();
            juce::Graphics g(image);
            g.setFont(font);
            g.drawText("Velmora 0.5 dB", image.getBounds(), juce::Justification::centred);
            // A damaged face may still load with broken metrics, so the measured width has to be a
            // finite number as well.
            EXPECT_TRUE(std::isfinite(font.getStringWidthFloat("Everyday Ensemble")));
        }
        catch (const std::runtime_error& error)
        {
            // The message names the regular face even when the bytes came from another one,
            // because getRegular asks for that path and the lookup answers any path.
            EXPECT_STREQ(error.what(), "Could not read font plugin/Font-Regular.ttf");
        }
    }
}

TEST_F(ResourceMutation, DamagedPackagesFailToLoadOrAnswerEveryLookup)
{
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE(round);
        const std::string framework = mutator_.damageBytes(packages_[0]);
        const std::string plugin = mutator_.damageBytes(packages_[1]);
        // The loader looks only at the second argument, and any name other than "framework" gets
        // the plugin bytes. Each call returns a fresh copy. An exception from this constructor
        // would fail the test.
        const SharedResources resources(
            [&](const juce::String&, const juce::String& name, const juce::String&)
            {
                const std::string& bytes = name == "framework" ? framework : plugin;
                return juce::MemoryBlock(bytes.data(), bytes.size());
            });
        const ResourceLookup lookup = [&resources](const juce::String& path)
        { return resources.getResourceData(path); };
        SvgResourceHolder svgs(lookup);
        ImageResourceHolder images(lookup);
        for (const char* icon : kIcons)
        {
            // Three results are accepted for each path: a drawable that can be copied, null for
            // bytes that are no icon, or the error of a failed lookup.
            try
            {
                if (const auto* drawable = svgs.get(juce::String("framework/") + icon + ".svg"))
                {
                    EXPECT_NE(drawable->createCopy(), nullptr);
                }
            }
            catch (const std::runtime_error& error)
            {
                // Searching backwards from position 0 can only match at the start, so this checks
                // the prefix and leaves the file name open.
                EXPECT_EQ(std::string(error.what()).rfind("Could not find file ", 0), 0u)
                    << error.what();
            }
        }
        for (const char* picture : kPictures)
        {
            try
            {
                // The image itself is not examined; the call only has to return or throw the
                // expected error.
                images.get(juce::String("plugin/") + picture + ".png");
            }
            catch (const std::runtime_error& error)
            {
                EXPECT_EQ(std::string(error.what()).rfind("Could not find file ", 0), 0u)
                    << error.what();
            }
        }
    }
}

} // namespace
} // namespace velmora
