// The plug-in's ensemble sound against the independent reference model: both render the same
// noise in the same host blocks with the same parameter changes at the same frames, and their
// outputs must agree to float rounding, at least 55 dB below the plug-in's signal on every
// output channel.
#include "process_rig.h"
#include "store_front.h"

#include "tests/model/ensemble_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace velmora::test
{
namespace
{

using model::ChannelLayout;
using model::EnsembleModel;
using P = EnsembleModel::Parameter;

constexpr double kRequiredDb = -55.0;
constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// A normalised parameter value set at an absolute frame of the render.
struct Change
{
    int frame;
    int index;
    float value;
};

/// What the host does between two blocks, before the first block that starts at or after
/// `frame`: a reset, a new sample rate, or new channel counts (which reconnect and reset).
struct HostCall
{
    enum Kind
    {
        reset,
        newRate,
        newLayout
    };
    int frame;
    Kind kind;
    float rate = 0.0f;
    ChannelLayout layout = ChannelLayout::stereoToStereo;
};

struct Case
{
    std::string name;
    float rate;
    ChannelLayout layout;
    int block;
    float seconds;
    EnsembleModel::Values initial = EnsembleModel::defaultValues();
    std::vector<Change> changes = {};
    std::vector<HostCall> hostCalls = {};
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

/// Two independent, reproducible noise channels at about -10 dBFS.
Stereo noise(std::size_t frames)
{
    Stereo s{Signal(frames), Signal(frames)};
    std::uint32_t state = 0x2545f491u;
    auto next = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 0.6f;
    };
    for (std::size_t i = 0; i < frames; ++i)
    {
        s.left[i] = next();
        s.right[i] = next();
    }
    return s;
}

EnsembleModel::Values with(std::initializer_list<std::pair<int, float>> values)
{
    auto out = EnsembleModel::defaultValues();
    for (const auto& [index, value] : values)
        out[static_cast<std::size_t>(index)] = value;
    return out;
}

/// Every parameter moved several times, at frames that fall inside blocks: the filters sweep
/// both ways, "Voices" goes up and down (fade-outs that run out and one taken back before it
/// ends, and a move within one step, which is not sent), detune, stereo, mix and volume move
/// while their ramps are still running; values that are not finite numbers are dropped by
/// both. `length` frames, changes spread over them.
std::vector<Change> movingParameters(int length)
{
    const auto at = [length](double share) { return static_cast<int>(share * length) + 7; };
    return {
        {at(0.02), P::lowpass, 0.35f},     {at(0.03), P::highpass, 0.55f},
        {at(0.05), P::voices, 1.0f},       {at(0.06), P::detune, 1.0f},
        {at(0.08), P::mix, 1.0f},          {at(0.10), P::stereo, 1.0f},
        {at(0.12), P::volume, 0.6f},       {at(0.16), P::lowpass, 0.9f},
        {at(0.18), P::voices, 0.3f},       {at(0.19), P::highpass, 0.1f},
        {at(0.22), P::detune, 0.4f},       {at(0.25), P::stereo, 0.0f},
        {at(0.27), P::voices, 0.75f},      {at(0.28), P::mix, 0.8f},
        {at(0.31), P::volume, 1.0f},       {at(0.33), P::voices, 0.0f},
        {at(0.335), P::voices, 0.6f},      {at(0.34), P::lowpass, 0.2f},
        {at(0.37), P::highpass, 0.7f},     {at(0.40), P::stereo, 0.7f},
        {at(0.43), P::detune, 0.0f},       {at(0.45), P::mix, 0.25f},
        {at(0.47), P::voices, 0.62f},      {at(0.50), P::lowpass, 1.0f},
        {at(0.52), P::highpass, 0.0f},     {at(0.55), P::voices, 0.2f},
        {at(0.58), P::volume, 0.3f},       {at(0.60), P::detune, 0.8f},
        {at(0.62), P::stereo, 0.3f},       {at(0.64), P::mix, 1.0f},
        {at(0.66), P::voices, 1.0f},       {at(0.68), P::lowpass, 0.5f},
        {at(0.70), P::highpass, 0.4f},     {at(0.72), P::volume, 0.9f},
        {at(0.74), P::detune, 0.15f},      {at(0.77), P::stereo, 1.0f},
        {at(0.80), P::voices, 0.0f},       {at(0.82), P::mix, 0.0f},
        {at(0.84), P::lowpass, 0.75f},     {at(0.86), P::highpass, 0.2f},
        {at(0.88), P::mix, 0.6f},          {at(0.90), P::voices, 0.45f},
        {at(0.92), P::volume, 0.8695f},    {at(0.94), P::detune, 0.5f},
        {at(0.95), P::stereo, 0.5f},       {at(0.96), P::mix, kNotANumber},
        {at(0.97), P::lowpass, kInfinity},
    };
}

/// The energy of the plug-in's output and of its difference from the model, on one channel.
struct Agreement
{
    double signal = 0.0;
    double difference = 0.0;

    void add(const float* plugin, const float* reference, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            const double d = static_cast<double>(plugin[i]) - reference[i];
            signal += static_cast<double>(plugin[i]) * plugin[i];
            difference += d * d;
        }
    }

    /// RMS of the difference over RMS of the plug-in's output; -400 when they are equal.
    double decibels() const
    {
        return difference > 0.0 ? 10.0 * std::log10(difference / signal) : -400.0;
    }
};

class ModelComparison : public testing::TestWithParam<Case>
{
};

TEST_P(ModelComparison, PluginFollowsTheModel)
{
    const Case& c = GetParam();
    ChannelLayout layout = c.layout;
    const auto frames = static_cast<int>(c.seconds * c.rate);
    const Stereo input = noise(static_cast<std::size_t>(frames));

    ProcessRig rig(c.rate, model::inputCount(layout), model::outputCount(layout), false);
    StoreFront store(rig.process);
    EnsembleModel reference(c.rate, layout, c.initial);
    // The initial program: every value sent once, applied at the first block's frame 0.
    for (int index = 0; index < EnsembleModel::parameterCount; ++index)
        store.manager.setValue(0, index, c.initial[static_cast<std::size_t>(index)]);

    std::array<Agreement, 2> agreement;
    std::array<Signal, 2> modelled{Signal(ProcessRig::kMaxBlock), Signal(ProcessRig::kMaxBlock)};
    float rate = c.rate;
    std::size_t nextChange = 0;
    std::size_t nextCall = 0;
    for (int at = 0; at < frames; at += c.block)
    {
        for (; nextCall < c.hostCalls.size() && c.hostCalls[nextCall].frame <= at; ++nextCall)
        {
            const HostCall& call = c.hostCalls[nextCall];
            switch (call.kind)
            {
            case HostCall::reset:
                rig.process.reset();
                reference.reset();
                break;
            case HostCall::newRate:
                rate = call.rate;
                reference.setSampleRate(rate);
                break;
            case HostCall::newLayout:
                layout = call.layout;
                reference.setChannelLayout(layout);
                break;
            }
            rig.prepare(rate, model::inputCount(layout), model::outputCount(layout));
        }
        const int n = std::min(c.block, frames - at);
        for (; nextChange < c.changes.size() && c.changes[nextChange].frame < at + n; ++nextChange)
        {
            const Change& change = c.changes[nextChange];
            const int offset = std::max(change.frame - at, 0);
            const int sentBefore = store.sent;
            store.manager.setValue(offset, change.index, change.value);
            EXPECT_EQ(store.sent > sentBefore,
                      reference.setParameter(change.index, change.value, offset))
                << "parameter " << change.index << " at frame " << change.frame;
        }

        // Both get the host's buffer: the input in place, a mono input on channel 0.
        const auto from = static_cast<std::ptrdiff_t>(at);
        const auto count = static_cast<std::size_t>(n);
        const bool stereoIn = model::inputCount(layout) == 2;
        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            const Signal& side = ch == 0 || !stereoIn ? input.left : input.right;
            std::copy_n(side.begin() + from, count, rig.io[ch].begin());
            std::copy_n(side.begin() + from, count, modelled[ch].begin());
        }
        rig.processBlock(n);
        float* channels[] = {modelled[0].data(), modelled[1].data()};
        reference.process(channels, channels, n);
        for (std::size_t ch = 0; ch < static_cast<std::size_t>(model::outputCount(layout)); ++ch)
            agreement[ch].add(rig.io[ch].data(), modelled[ch].data(), n);
    }

    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        if (!(agreement[ch].signal > 0.0))
            continue; // a channel that was never an output
        const double db = agreement[ch].decibels();
        RecordProperty(ch == 0 ? "left_dB" : "right_dB", std::to_string(db));
        EXPECT_LE(db, kRequiredDb) << (ch == 0 ? "left" : "right") << " output";
    }
    EXPECT_GT(agreement[0].signal, 0.0);
}

const auto kFullEnsemble = with({{P::voices, 1.0f}, {P::detune, 1.0f}, {P::stereo, 1.0f}});
const auto kWetEnsemble =
    with({{P::voices, 1.0f}, {P::detune, 0.6f}, {P::stereo, 0.8f}, {P::mix, 1.0f}});

INSTANTIATE_TEST_SUITE_P(
    EnsembleSound, ModelComparison,
    testing::Values(
        Case{"Defaults", 48000.0f, ChannelLayout::stereoToStereo, 256, 1.0f},
        Case{"TwentyVoicesFullDetuneAndStereo", 44100.0f, ChannelLayout::stereoToStereo, 300, 1.0f,
             kFullEnsemble},
        Case{"MonoToMono", 48000.0f, ChannelLayout::monoToMono, 64, 0.5f, kWetEnsemble},
        Case{"MonoToStereo", 48000.0f, ChannelLayout::monoToStereo, 256, 0.5f, kWetEnsemble},
        Case{"StereoToStereo", 48000.0f, ChannelLayout::stereoToStereo, 256, 0.5f, kWetEnsemble},
        Case{"Rate8kBlocksOf1", 8000.0f, ChannelLayout::stereoToStereo, 1, 1.0f, kWetEnsemble},
        Case{"Rate96kBlocksOf4096", 96000.0f, ChannelLayout::stereoToStereo, 4096, 0.5f,
             kWetEnsemble},
        Case{"Rate192kBlocksOf300", 192000.0f, ChannelLayout::stereoToStereo, 300, 0.25f,
             kWetEnsemble},
        Case{"MovingParameters", 48000.0f, ChannelLayout::stereoToStereo, 300, 1.0f,
             EnsembleModel::defaultValues(), movingParameters(48000)},
        Case{"MovingParametersBlocksOf1At8k", 8000.0f, ChannelLayout::monoToStereo, 1, 1.0f,
             EnsembleModel::defaultValues(), movingParameters(8000)},
        Case{"MovingParametersBlocksOf4096At96k", 96000.0f, ChannelLayout::monoToMono, 4096, 0.5f,
             EnsembleModel::defaultValues(), movingParameters(48000)},
        Case{"RateChangeUnderSteadyFilters",
             44100.0f,
             ChannelLayout::stereoToStereo,
             256,
             0.5f,
             with({{P::voices, 1.0f}, {P::mix, 1.0f}, {P::highpass, 0.5f}, {P::lowpass, 0.6f}}),
             {},
             {{11025, HostCall::newRate, 48000.0f}}},
        Case{"ResetAndRateChange",
             44100.0f,
             ChannelLayout::stereoToStereo,
             64,
             0.75f,
             kWetEnsemble,
             movingParameters(33075),
             {{11025, HostCall::reset},
              {16000, HostCall::newRate, 48000.0f},
              {24000, HostCall::reset},
              {30000, HostCall::newRate, 96000.0f}}},
        Case{"LayoutChanges",
             48000.0f,
             ChannelLayout::stereoToStereo,
             256,
             0.75f,
             kWetEnsemble,
             movingParameters(36000),
             {{12000, HostCall::newLayout, 0.0f, ChannelLayout::monoToMono},
              {24000, HostCall::newLayout, 0.0f, ChannelLayout::monoToStereo}}}),
    [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

} // namespace
} // namespace velmora::test
