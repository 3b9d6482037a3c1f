// The built bundles against the independent model of the ensemble (tests/model): the same noise,
// the same host blocks and the same parameter changes must give the same sound, to within
// float rounding, in every layout.
#include "tests/host/plugin_targets.h"
#include "tests/host/signals.h"
#include "tests/host/vst3_host.h"
#include "tests/model/ensemble_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmora::host
{
namespace
{

using model::ChannelLayout;
using model::EnsembleModel;

/// How far below the plug-in's output the difference must stay.
constexpr double kMatchDb = -55.0;

ChannelLayout layoutOf(const Target& target)
{
    if (target.inputs == 1)
        return target.outputs == 1 ? ChannelLayout::monoToMono : ChannelLayout::monoToStereo;
    return ChannelLayout::stereoToStereo;
}

int indexOf(std::string_view name)
{
    const auto* found = std::find(velmoraParameters.begin(), velmoraParameters.end(), name);
    return static_cast<int>(found - velmoraParameters.begin());
}

/// A parameter change before a block, in normalised units.
struct Change
{
    int block;
    const char* name;
    float value;
};

struct Case
{
    const char* label;
    Target target;
    double rate;
    std::vector<int> blocks; ///< sizes, cycled
    int totalBlocks;
    std::vector<Change> changes;
    /// A VST3 host that re-prepares at another rate before this block, if any.
    std::optional<std::pair<int, double>> rateChange;
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.label;
}

/// 20 log10 of the difference's RMS over the plug-in's, per output channel; the worst.
double worstDifferenceDb(const Channels& plugin, const Channels& model)
{
    double worst = -400.0;
    for (std::size_t c = 0; c < plugin.size(); ++c)
    {
        double signal = 0.0;
        double difference = 0.0;
        for (std::size_t n = 0; n < plugin[c].size(); ++n)
        {
            signal += static_cast<double>(plugin[c][n]) * plugin[c][n];
            const double d = static_cast<double>(plugin[c][n]) - model[c][n];
            difference += d * d;
        }
        if (signal <= 0.0)
            return difference > 0.0 ? 400.0 : worst;
        worst = std::max(worst, 10.0 * std::log10(std::max(difference, 1e-40) / signal));
    }
    return worst;
}

/// A parameter of the program every new instance starts with: the factory bank's 23rd.
std::optional<float> defaultProgramValue(const char* name)
{
    const auto bank = juce::XmlDocument::parse(juce::File(VELMORA_FACTORY_BANK));
    const auto* program = bank != nullptr ? bank->getChildElement(22) : nullptr;
    const auto* parameters = program != nullptr ? program->getChildByName("Parameters") : nullptr;
    if (parameters == nullptr || !parameters->hasAttribute(name))
        return std::nullopt;
    return static_cast<float>(parameters->getDoubleAttribute(name));
}

class ModelMatch : public testing::TestWithParam<Case>
{
};

TEST_P(ModelMatch, TheBundleSoundsLikeTheModel)
{
    const Case& c = GetParam();
    const auto plugin = open(c.target, c.rate, 8192);
    // The plug-in starts with the program a new instance loads, and so does the model. A host
    // that has not heard the values yet (LV2 hears of changes only) finds them in the bank.
    EnsembleModel::Values initial{};
    for (std::size_t i = 0; i < initial.size(); ++i)
    {
        const auto value = plugin->parameterValue(velmoraParameters[i]);
        const auto fromBank = defaultProgramValue(velmoraParameters[i]);
        ASSERT_TRUE(value.has_value() || fromBank.has_value()) << velmoraParameters[i];
        initial[i] = value.has_value() ? *value : *fromBank;
    }
    EnsembleModel reference(static_cast<float>(c.rate), layoutOf(c.target), initial);

    int frames = 0;
    for (int b = 0; b < c.totalBlocks; ++b)
        frames += c.blocks[static_cast<std::size_t>(b) % c.blocks.size()];
    const Channels input = noise(plugin->numInputs(), frames, 11);
    Channels fromPlugin = silence(plugin->numOutputs(), frames);
    Channels fromModel = silence(plugin->numOutputs(), frames);

    std::vector<const float*> in(input.size());
    std::vector<float*> out(fromPlugin.size());
    std::vector<float*> expected(fromModel.size());
    for (int b = 0, start = 0; b < c.totalBlocks; ++b)
    {
        for (const Change& change : c.changes)
            if (change.block == b)
            {
                ASSERT_TRUE(plugin->setParameter(change.name, change.value)) << change.name;
                reference.setParameter(indexOf(change.name), change.value, 0);
            }
        if (c.rateChange && c.rateChange->first == b)
        {
            // The VST3 wrapper resets the processor whenever processing starts again.
            dynamic_cast<Vst3Plugin&>(*plugin).prepare(c.rateChange->second, 8192);
            reference.setSampleRate(static_cast<float>(c.rateChange->second));
            reference.reset();
        }
        const int length = c.blocks[static_cast<std::size_t>(b) % c.blocks.size()];
        for (std::size_t ch = 0; ch < in.size(); ++ch)
            in[ch] = input[ch].data() + start;
        for (std::size_t ch = 0; ch < out.size(); ++ch)
        {
            out[ch] = fromPlugin[ch].data() + start;
            expected[ch] = fromModel[ch].data() + start;
        }
        plugin->process(in.data(), out.data(), length);
        reference.process(in.data(), expected.data(), length);
        start += length;
    }
    ASSERT_TRUE(allFinite(fromPlugin));
    EXPECT_GT(rms(fromPlugin), 1e-3);
    const double db = worstDifferenceDb(fromPlugin, fromModel);
    RecordProperty("difference_db", std::to_string(db));
    EXPECT_LT(db, kMatchDb) << "the plug-in departs from the model";
}

const Target lv2{Target::Format::lv2, 2, 2};
const Target vst3Stereo{Target::Format::vst3, 2, 2};
const Target vst3MonoToStereo{Target::Format::vst3, 1, 2};
const Target vst3Mono{Target::Format::vst3, 1, 1};

/// Every parameter moves several times, "Voices" up and down so that voices fade in and out.
const std::vector<Change> moving = {
    {0, "Voices", 1.0f},     {0, "Detune", 1.0f},   {0, "Stereo", 1.0f},   {5, "Lowpass", 0.6f},
    {7, "Highpass", 0.4f},   {9, "Mix", 0.8f},      {12, "Voices", 0.3f},  {15, "Detune", 0.35f},
    {18, "Stereo", 0.1f},    {20, "Volume", 0.5f},  {23, "Lowpass", 0.9f}, {26, "Voices", 0.8f},
    {30, "Highpass", 0.05f}, {33, "Mix", 0.3f},     {36, "Volume", 0.95f}, {40, "Voices", 0.0f},
    {44, "Detune", 0.7f},    {47, "Lowpass", 0.3f},
};

const Case cases[] = {
    {"LV2_defaults", lv2, 48000.0, {256}, 100, {}, {}},
    {"LV2_moving", lv2, 44100.0, {512}, 60, moving, {}},
    {"LV2_odd_blocks_moving", lv2, 48000.0, {1, 300, 64, 4096, 7}, 60, moving, {}},
    {"VST3_stereo_moving", vst3Stereo, 96000.0, {480}, 60, moving, {}},
    {"VST3_mono_to_stereo_moving", vst3MonoToStereo, 48000.0, {256}, 60, moving, {}},
    {"VST3_mono_moving", vst3Mono, 48000.0, {256}, 60, moving, {}},
    {"VST3_rate_change", vst3Stereo, 48000.0, {512}, 80, moving, std::pair{40, 44100.0}},
    {"LV2_8kHz_twenty_voices",
     lv2,
     8000.0,
     {100},
     60,
     {{0, "Voices", 1.0f}, {0, "Detune", 1.0f}},
     {}},
    {"LV2_192kHz_moving", lv2, 192000.0, {2048}, 60, moving, {}},
};

const auto label = [](const testing::TestParamInfo<Case>& info)
{ return std::string(info.param.label); };
INSTANTIATE_TEST_SUITE_P(Formats, ModelMatch, testing::ValuesIn(cases), label);

} // namespace
} // namespace velmora::host
