/*
 * Makes test audio, runs it through a hosted plug-in and measures what comes back. Both generators
 * return equally long channels, and render() relies on that: it takes the frame count from the
 * first channel and hands the plug-in pointers into the input and output vectors, one block at a
 * time. The two measuring functions then judge the returned audio.
 */
#include "tests/host/signals.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace velmora::host
{

Channels silence(int channels, int frames)
{
    return Channels(static_cast<std::size_t>(channels),
                    std::vector<float>(static_cast<std::size_t>(frames), 0.0f));
}

Channels noise(int channels, int frames, std::uint32_t seed)
{
    // The generator starts afresh from the seed on each call, so repeated calls agree; one stream
    // fills channel after channel, so the channels differ from each other.
    std::minstd_rand random(seed);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    Channels audio = silence(channels, frames);
    for (auto& channel : audio)
        for (float& sample : channel)
            sample = uniform(random);
    return audio;
}

Channels render(HostedPlugin& plugin, const Channels& input, const std::vector<int>& blockSizes)
{
    if (static_cast<int>(input.size()) != plugin.numInputs())
        throw std::invalid_argument("the input has " + std::to_string(input.size()) +
                                    " channels, the plug-in " + std::to_string(plugin.numInputs()));
    if (blockSizes.empty())
        throw std::invalid_argument("no block sizes");
    const std::size_t frames = input.empty() ? 0 : input.front().size();
    Channels output = silence(plugin.numOutputs(), static_cast<int>(frames));

    std::vector<const float*> in(input.size());
    std::vector<float*> out(output.size());
    std::size_t next = 0;
    for (std::size_t start = 0; start < frames; next = (next + 1) % blockSizes.size())
    {
        // The last block is cut to the frames left: 600 frames with sizes 256 and 100 run as 256,
        // 100 and 244. The loop ends because start grows by length, so the sizes have to be
        // positive.
        const auto length = std::min(static_cast<std::size_t>(blockSizes[next]), frames - start);
        for (std::size_t c = 0; c < in.size(); ++c)
            in[c] = input[c].data() + start;
        for (std::size_t c = 0; c < out.size(); ++c)
            out[c] = output[c].data() + start;
        plugin.process(in.data(), out.data(), static_cast<int>(length));
        start += length;
    }
    return output;
}

Channels render(HostedPlugin& plugin, const Channels& input, int blockSize)
{
    return render(plugin, input, std::vector<int>{blockSize});
}

bool allFinite(const Channels& audio)
{
    return std::all_of(audio.begin(), audio.end(),
                       [](const std::vector<float>& channel)
                       {
                           return std::all_of(channel.begin(), channel.end(),
                                              [](float sample) { return std::isfinite(sample); });
                       });
}

double rms(const Channels& audio)
{
    double sum = 0.0;
    std::size_t count = 0;
    for (const auto& channel : audio)
    {
        for (const float sample : channel)
            sum += static_cast<double>(sample) * sample;
        count += channel.size();
    }
    // Audio without samples gives 0 instead of a division by zero.
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

} // namespace velmora::host
