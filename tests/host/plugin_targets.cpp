/*
 * Turns a format and channel layout into a running plug-in, and lists the layouts that tests can
 * iterate over. The bundle paths are macros supplied by the build.
 */
#include "tests/host/plugin_targets.h"

#include "tests/host/lv2_host.h"
#include "tests/host/vst3_host.h"

#include <stdexcept>

namespace velmora::host
{

std::string lv2BundlePath()
{
    return VELMORA_LV2_BUNDLE;
}

std::string vst3BundlePath()
{
    return VELMORA_VST3_BUNDLE;
}

std::string Target::label() const
{
    // The std::string wrapper is needed because adding two const char pointers would not compile.
    return std::string(format == Format::lv2 ? "LV2" : "VST3") + "_" + std::to_string(inputs) +
           "in_" + std::to_string(outputs) + "out";
}

std::vector<Target> allTargets()
{
    return {{Target::Format::lv2, 2, 2},
            {Target::Format::vst3, 1, 1},
            {Target::Format::vst3, 1, 2},
            {Target::Format::vst3, 2, 2}};
}

std::vector<Target> stereoTargets()
{
    return {{Target::Format::lv2, 2, 2}, {Target::Format::vst3, 2, 2}};
}

std::unique_ptr<HostedPlugin> open(const Target& target, double sampleRate, int maxBlockSize)
{
    if (target.format == Target::Format::lv2)
    {
        const Lv2Bundle bundle(lv2BundlePath());
        // An LV2 layout is fixed by the bundle, so it can only be compared, not requested.
        if (bundle.audioInputs() != target.inputs || bundle.audioOutputs() != target.outputs)
            throw std::runtime_error("the LV2 bundle has no layout " + target.label());
        // The local bundle dies on return; the instance keeps the world alive through its own
        // shared_ptr.
        return bundle.instantiate(sampleRate, maxBlockSize);
    }
    auto plugin = Vst3Plugin::load(vst3BundlePath());
    if (!plugin->setLayout(target.inputs, target.outputs))
        throw std::runtime_error("the VST3 plug-in refuses the layout " + target.label());
    plugin->prepare(sampleRate, maxBlockSize);
    return plugin;
}

} // namespace velmora::host
