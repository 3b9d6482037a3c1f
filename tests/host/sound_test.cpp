#include "tests/host/plugin_targets.h"
#include "tests/host/signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

namespace velmora::host
{
namespace
{

constexpr double rate = 48000.0;
constexpr double framesPerMs = rate / 1000.0;

struct Voice
{
    double baseDelayMs;
    double depthFactor; // modulation depth in ms per unit of the detune value
};

// Even voices read the left delay line, odd voices the right one.
constexpr std::array<Voice, 20> voices = {{
    {37.729763, 5.7},  {40.218056, 3.53}, {14.010778, 0.32}, {70.14807, 0.7},  {55.102455, 8.37},
    {97.4094, 4.4},    {41.86629, 1.9},   {40.972244, 1.69}, {32.115875, 4.1}, {85.82134, 7.6},
    {48.848137, 1.36}, {53.528404, 1.23}, {37.280518, 5.24}, {45.02338, 4.25}, {18.09944, 0.17},
    {65.02017, 0.25},  {82.56197, 7.8},   {79.30338, 9.21},  {16.097218, 0.5}, {72.125885, 0.41},
}};

// The detune value at the bottom of its range.
constexpr double minimumDetune = 0.15;
// What the filters and the delay taps' cubic interpolation spread an
// impulse over, beyond the modulation's swing.
constexpr double spreadFrames = 4.0;

double gainForVolume(double volume)
{
    return 0.01 + volume * volume * volume * 1.99;
}

struct Window
{
    int voice;
    std::size_t first, last; // frames, inclusive
};

std::vector<Window> windowsOfSide(int side)
{
    std::vector<Window> windows;
    for (int v = side; v < static_cast<int>(voices.size()); v += 2)
    {
        const Voice& voice = voices[static_cast<std::size_t>(v)];
        const double centre = voice.baseDelayMs * framesPerMs;
        const double reach = voice.depthFactor * minimumDetune * framesPerMs + spreadFrames;
        windows.push_back({v, static_cast<std::size_t>(std::floor(centre - reach)),
                           static_cast<std::size_t>(std::ceil(centre + reach))});
    }
    return windows;
}

/// Where the energy of a returned impulse lies, summed over the outputs.
struct Echoes
{
    double total = 0.0;
    double stray = 0.0;          // outside every window
    double strongestStray = 0.0; // of one frame
    double strongestStrayMs = 0.0;
    double strongestEcho = 0.0; // of one frame inside a window
    std::vector<std::pair<int, double>> perVoice;
};

Echoes findEchoes(const Channels& output, const std::vector<Window>& windows)
{
    std::vector<double> energy(output.front().size(), 0.0);
    for (const auto& channel : output)
        for (std::size_t n = 0; n < channel.size(); ++n)
            energy[n] += static_cast<double>(channel[n]) * channel[n];

    Echoes echoes;
    for (std::size_t n = 0; n < energy.size(); ++n)
    {
        echoes.total += energy[n];
        const bool inside = std::any_of(windows.begin(), windows.end(),
                                        [n](const Window& window)
                                        { return n >= window.first && n <= window.last; });
        if (inside)
            echoes.strongestEcho = std::max(echoes.strongestEcho, energy[n]);
        else
        {
            echoes.stray += energy[n];
            if (energy[n] > echoes.strongestStray)
            {
                echoes.strongestStray = energy[n];
                echoes.strongestStrayMs = static_cast<double>(n) / framesPerMs;
            }
        }
    }
    for (const Window& window : windows)
    {
        double inside = 0.0;
        for (std::size_t n = window.first; n <= window.last && n < energy.size(); ++n)
            inside += energy[n];
        echoes.perVoice.emplace_back(window.voice, inside);
    }
    return echoes;
}

class SoundOnStereoTargets : public testing::TestWithParam<Target>
{
};

class SoundOnEveryTarget : public testing::TestWithParam<Target>
{
};

// Twenty voices with the least modulation, all wet: an impulse on one input
// comes back once per voice of that side, at the voice's delay, and nowhere
// else.
TEST_P(SoundOnStereoTargets, AnImpulseReturnsAtTheDelaysOfTheVoicesOfItsSide)
{
    for (const int side : {0, 1})
    {
        SCOPED_TRACE(side == 0 ? "left" : "right");
        const auto plugin = open(GetParam(), rate, 256);

        const std::pair<const char*, float> settings[] = {
            {"Voices", 1.0f},
            {"Detune", 0.0f},
            {"Mix", 1.0f},
            {"Stereo", 0.5f},
            {"Highpass", 0.0f},
            {"Lowpass", 1.0f},
            {"Volume", static_cast<float>(std::cbrt(0.99 / 1.99))}, // unity gain
        };
        for (const auto& [name, value] : settings)
            ASSERT_TRUE(plugin->setParameter(name, value)) << name;
        // Long enough for every voice to fade in and every smoothed value to settle.
        render(*plugin, silence(2, static_cast<int>(rate / 2)), 256);

        Channels input = silence(2, static_cast<int>(0.11 * rate));
        input[static_cast<std::size_t>(side)][0] = 1.0f;
        const Channels output = render(*plugin, input, 256);
        ASSERT_TRUE(allFinite(output));

        const Echoes echoes = findEchoes(output, windowsOfSide(side));
        ASSERT_GT(echoes.total, 0.5) << "the impulse did not come back";
        // Spread thin, as the high-pass filter's tail is, stray energy may add
        // up to a little; gathered in one place it must stay 30 dB below the
        // echoes.
        EXPECT_LT(echoes.stray, 0.01 * echoes.total)
            << "energy outside the voices' delays, most at " << echoes.strongestStrayMs << " ms";
        EXPECT_LT(echoes.strongestStray, 1e-3 * echoes.strongestEcho)
            << "an echo at " << echoes.strongestStrayMs << " ms";
        const double share = echoes.total / static_cast<double>(echoes.perVoice.size());
        for (const auto& [voice, energy] : echoes.perVoice)
            EXPECT_GT(energy, 0.1 * share) << "voice " << voice << " is missing";
    }
}

// All dry: each output is its input (the one input, for a mono input) times
// the volume's gain, once the gain has settled.
TEST_P(SoundOnEveryTarget, MixAtZeroGivesTheDryInputTimesTheVolume)
{
    const auto plugin = open(GetParam(), rate, 512);
    ASSERT_TRUE(plugin->setParameter("Mix", 0.0f));

    std::uint32_t seed = 1;
    for (const float volume : {0.0f, 0.25f, 0.5f, 0.8695f, 1.0f})
    {
        SCOPED_TRACE(volume);
        ASSERT_TRUE(plugin->setParameter("Volume", volume));
        render(*plugin, noise(plugin->numInputs(), static_cast<int>(rate / 10), seed++), 512);

        const Channels input = noise(plugin->numInputs(), static_cast<int>(rate / 10), seed++);
        const Channels output = render(*plugin, input, 512);
        const double gain = gainForVolume(volume);
        for (std::size_t c = 0; c < output.size(); ++c)
        {
            const auto& dry = input[std::min(c, input.size() - 1)];
            double worst = 0.0;
            for (std::size_t n = 0; n < dry.size(); ++n)
                worst = std::max(worst, std::abs(output[c][n] - dry[n] * gain));
            EXPECT_LT(worst, 1e-5 * std::max(1.0, gain)) << "output " << c;
        }
    }
}

const auto label = [](const testing::TestParamInfo<Target>& info) { return info.param.label(); };
INSTANTIATE_TEST_SUITE_P(Formats, SoundOnStereoTargets, testing::ValuesIn(stereoTargets()), label);
INSTANTIATE_TEST_SUITE_P(Formats, SoundOnEveryTarget, testing::ValuesIn(allTargets()), label);

} // namespace
} // namespace velmora::host
