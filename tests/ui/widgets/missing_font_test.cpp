// Widgets made while the skin's font files are missing or damaged: every one is made, and what
// it writes it writes in JUCE's default font at the skin's height.
#include "tests/ui/widgets/widget_rig.h"
#include "ui/resources/font_holder.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/vex_button.h"
#include "ui/widgets/widget_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace velmora
{
namespace
{

/// While it lives, the shared font holder is one that reads its font files through `lookup`;
/// afterwards the next request makes the usual one again.
class SharedFontsFrom
{
public:
    explicit SharedFontsFrom(ResourceLookup lookup)
    {
        FontHolder::deleteInstance();
        // The singleton's holder owns it from here and deletes it with `deleteInstance`.
        FontHolder::singletonHolder.instance.store(
            std::make_unique<FontHolder>(std::move(lookup)).release());
    }
    ~SharedFontsFrom() { FontHolder::deleteInstance(); }
    SharedFontsFrom(const SharedFontsFrom&) = delete;
    SharedFontsFrom& operator=(const SharedFontsFrom&) = delete;
};

const std::string kNotAFace = "these bytes are no TrueType face";

struct Damage
{
    const char* name;
    ResourceLookup lookup;
};

const Damage kDamages[] = {
    {"missing",
     [](const juce::String& path) -> ResourceData
     { throw std::runtime_error("Could not find file " + path.toStdString()); }},
    {"damaged",
     [](const juce::String&)
     {
         return ResourceData{kNotAFace.size(),
                             reinterpret_cast<const std::uint8_t*>(kNotAFace.data())};
     }},
};

TEST(MissingFont, EveryWidgetIsMadeAndWritesInTheDefaultFont)
{
    test::WidgetRig rig;
    for (const Damage& damage : kDamages)
    {
        SCOPED_TRACE(damage.name);
        const SharedFontsFrom fonts(damage.lookup);
        ASSERT_THROW(FontHolder::getInstance()->getRegular(), std::runtime_error);

        for (const auto& [type, creator] : makeWidgetCreators())
        {
            const std::unique_ptr<Widget> widget(rig.make<Widget>(type, 100 + type, {0}));
            EXPECT_NE(widget, nullptr) << "widget type " << type;
        }

        const juce::Font fallback(FontHolder::kHeight);
        for (const int type : {widgettype::kMetroTextLabel, widgettype::kBigLabel})
        {
            const auto label = rig.make<MetroTextLabel>(type, 1);
            ASSERT_NE(label, nullptr) << "label type " << type;
            EXPECT_EQ(label->getFont(), fallback);
            label->setText("Detune");
            EXPECT_EQ(label->getWidth(), fallback.getStringWidth("Detune"));
            EXPECT_GT(label->getWidth(), 10);
        }

        // The parameter button draws its pictures, which need no font.
        const auto button = rig.make<VEXButton>(widgettype::kButton, 2, {0});
        ASSERT_NE(button, nullptr);
        const juce::Image shot = test::WidgetRig::snapshot(*button);
        bool drawn = false;
        for (int y = 0; y < shot.getHeight(); ++y)
            for (int x = 0; x < shot.getWidth(); ++x)
                drawn = drawn || shot.getPixelAt(x, y).getAlpha() > 0;
        EXPECT_TRUE(drawn);
    }
}

} // namespace
} // namespace velmora
