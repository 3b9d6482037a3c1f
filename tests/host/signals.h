#pragma once

#include "tests/host/hosted_plugin.h"

#include <cstdint>
#include <vector>

namespace velmora::host
{

/// Audio as one vector of frames per channel.
using Channels = std::vector<std::vector<float>>;

Channels silence(int channels, int frames);
/// Uniform white noise in [-0.5, 0.5), the same for the same seed.
Channels noise(int channels, int frames, std::uint32_t seed);

/// Runs `input` (one channel per plug-in input) through the plug-in in
/// blocks whose sizes cycle through `blockSizes`; returns one channel per
/// plug-in output.
Channels render(HostedPlugin& plugin, const Channels& input, const std::vector<int>& blockSizes);
Channels render(HostedPlugin& plugin, const Channels& input, int blockSize);

bool allFinite(const Channels& audio);
/// The root mean square over every channel.
double rms(const Channels& audio);

} // namespace velmora::host
