#pragma once

#include "tests/host/hosted_plugin.h"

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::host
{

/// The built bundles, as the build passes them in.
std::string lv2BundlePath();
std::string vst3BundlePath();

/// A format and main bus layout under which the built plug-in runs.
struct Target
{
    enum class Format
    {
        lv2,
        vst3
    };

    Format format = Format::lv2;
    int inputs = 2;
    int outputs = 2;

    /// E.g. "VST3_1in_2out", usable as a test name.
    std::string label() const;
};

/// The LV2 bundle (2 in, 2 out) and the VST3 bundle in its three layouts.
std::vector<Target> allTargets();
/// Both formats with 2 in and 2 out.
std::vector<Target> stereoTargets();

/// A fresh instance, prepared at `sampleRate` for blocks up to
/// `maxBlockSize`; throws std::runtime_error when the bundle refuses.
std::unique_ptr<HostedPlugin> open(const Target& target, double sampleRate, int maxBlockSize);

inline std::ostream& operator<<(std::ostream& out, const Target& target)
{
    return out << target.label();
}

/// The plug-in's own host parameters. A format may add its own (VST3 adds
/// a bypass and MIDI controller stand-ins), which the tests leave alone.
inline constexpr std::array<const char*, 7> velmoraParameters = {
    "Highpass", "Lowpass", "Voices", "Detune", "Stereo", "Mix", "Volume"};

} // namespace velmora::host
