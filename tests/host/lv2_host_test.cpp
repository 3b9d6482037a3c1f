/*
 * Checks the built LV2 bundle's metadata, its parameter ids and the passing of saved state between
 * instances. Each test reads the bundle afresh and shares no instance with the others.
 */
#include "tests/host/lv2_host.h"
#include "tests/host/plugin_targets.h"
#include "tests/host/signals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::host
{
namespace
{

using testing::Contains;
using testing::HasSubstr;

TEST(Lv2Bundle, DescribesTheEffectWithTwoInputsAndTwoOutputs)
{
    const Lv2Bundle bundle(lv2BundlePath());
    EXPECT_EQ(bundle.name(), "Velmora");
    EXPECT_EQ(bundle.maker(), "Tavrin");
    EXPECT_EQ(bundle.version(), "1.7.3");
    EXPECT_EQ(bundle.audioInputs(), 2);
    EXPECT_EQ(bundle.audioOutputs(), 2);
    // A bundle that requires no features passes, as the loop then never runs.
    for (const std::string& feature : bundle.requiredFeatures())
        EXPECT_THAT(Lv2Bundle::hostFeatures(), Contains(feature))
            << "a feature this host does not give";
}

TEST(Lv2Bundle, ParametersHaveStableIds)
{
    const Lv2Bundle bundle(lv2BundlePath());
    const auto plugin = bundle.instantiate(48000.0, 512);

    const std::pair<const char*, const char*> expected[] = {
        {"Highpass", "highpass"}, {"Lowpass", "lowpass"}, {"Voices", "voices"},
        {"Detune", "detune"},     {"Stereo", "stereo"},   {"Mix", "mix"},
        {"Volume", "volume"}};
    // An unknown name yields an empty id, so renaming a parameter fails here just as changing its
    // id does.
    for (const auto& [name, id] : expected)
        EXPECT_EQ(plugin->parameterId(name), id) << name;
}

TEST(Lv2Plugin, SavesItsStateAsItsStateStringAndRestoresItIntoAnotherInstance)
{
    const Lv2Bundle bundle(lv2BundlePath());
    const auto first = bundle.instantiate(48000.0, 512);
    render(*first, noise(2, 512, 1), 512);
    const std::string state = first->saveState();
    EXPECT_THAT(state, HasSubstr(bundle.uri() + ":StateString"));

    const auto second = bundle.instantiate(48000.0, 512);
    // Stops here on a refused restore, since the render below would otherwise say nothing about
    // restored state. That render is checked only for finite samples, not against the first
    // instance's sound.
    ASSERT_TRUE(second->restoreState(state));
    EXPECT_TRUE(allFinite(render(*second, noise(2, 1024, 2), 512)));
}

} // namespace
} // namespace velmora::host
