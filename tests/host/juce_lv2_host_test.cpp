#include "tests/host/juce_lv2_host.h"
#include "tests/host/plugin_targets.h"
#include "tests/host/signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>

namespace velmora::host
{
namespace
{

// JUCE's LV2 host keeps a value for every parameter and changes it only when
// it sets one or the plug-in announces one; a restore changes none of them by
// itself. What it reads back after the block that follows a restore is what
// the plug-in announced.
TEST(JuceLv2Plugin, ReadsBackEveryParameterValueOfARestoredState)
{
    const auto plugin = JuceLv2Plugin::load(lv2BundlePath());
    EXPECT_EQ(plugin->formatName(), "LV2");
    EXPECT_EQ(plugin->instance().getName(), "Velmora");
    plugin->prepare(48000.0, 512);

    std::mt19937 random(20231);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::map<std::string, float> saved;
    for (const char* name : velmoraParameters)
    {
        saved[name] = unit(random);
        ASSERT_TRUE(plugin->setParameter(name, saved[name])) << name;
    }
    // The values reach the plug-in with a block, and only then are in its state.
    render(*plugin, silence(2, 512), 512);
    const std::string state = plugin->saveState();

    // Half the range away: another step of "Voices" too, whose five steps are a quarter apart.
    for (const auto& [name, value] : saved)
        ASSERT_TRUE(plugin->setParameter(name, std::fmod(value + 0.5f, 1.0f))) << name;
    render(*plugin, silence(2, 512), 512);

    ASSERT_TRUE(plugin->restoreState(state));
    render(*plugin, silence(2, 512), 512);
    for (const auto& [name, value] : saved)
    {
        const std::optional<float> restored = plugin->parameterValue(name);
        ASSERT_TRUE(restored.has_value()) << name;
        EXPECT_NEAR(*restored, value, 1e-6) << name;
    }
}

} // namespace
} // namespace velmora::host
