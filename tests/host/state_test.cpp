#include "tests/host/plugin_targets.h"
#include "tests/host/signals.h"

#include <gtest/gtest.h>

namespace velmora::host
{
namespace
{

class StateOnStereoTargets : public testing::TestWithParam<Target>
{
};

TEST_P(StateOnStereoTargets, MovesToASecondInstance)
{
    const auto first = open(GetParam(), 48000.0, 512);
    render(*first, noise(2, 512, 1), 512);
    const std::string state = first->saveState();
    EXPECT_FALSE(state.empty());

    const auto second = open(GetParam(), 48000.0, 512);
    ASSERT_TRUE(second->restoreState(state));
    EXPECT_TRUE(allFinite(render(*second, noise(2, 1024, 2), 512)));
}

TEST_P(StateOnStereoTargets, RestoresEveryParameterValueInASecondInstance)
{
    const auto first = open(GetParam(), 48000.0, 512);

    // None at its default, so that a restore that skips one shows.
    const std::pair<const char*, float> values[] = {
        {"Highpass", 0.3f}, {"Lowpass", 0.6f}, {"Voices", 0.75f}, {"Detune", 0.4f},
        {"Stereo", 0.2f},   {"Mix", 0.9f},     {"Volume", 0.35f}};
    for (const auto& [name, value] : values)
        ASSERT_TRUE(first->setParameter(name, value)) << name;
    render(*first, silence(2, 512), 512);
    const std::string state = first->saveState();

    // The second instance starts elsewhere, so that every restored value is a
    // change the plug-in must announce.
    const auto second = open(GetParam(), 48000.0, 512);
    for (const auto& [name, value] : values)
        ASSERT_TRUE(second->setParameter(name, value < 0.5f ? value + 0.4f : value - 0.4f)) << name;
    render(*second, silence(2, 512), 512);
    ASSERT_TRUE(second->restoreState(state));
    // LV2 hears of the restored values with the next block.
    render(*second, silence(2, 512), 512);
    for (const auto& [name, value] : values)
    {
        const std::optional<float> restored = second->parameterValue(name);
        ASSERT_TRUE(restored.has_value()) << name << " was not reported";
        EXPECT_NEAR(*restored, value, 1e-5) << name;
    }
    // The restored program is saved exactly as it came.
    EXPECT_EQ(second->saveState(), state);
}

const auto label = [](const testing::TestParamInfo<Target>& info) { return info.param.label(); };
INSTANTIATE_TEST_SUITE_P(Formats, StateOnStereoTargets, testing::ValuesIn(stereoTargets()), label);

} // namespace
} // namespace velmora::host
