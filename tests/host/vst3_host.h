#pragma once

#include "tests/host/juce_hosted_plugin.h"

#include <memory>
#include <string>

namespace velmora::host
{

/// A VST3 bundle's plug-in, hosted through JUCE's own VST3 hosting.
class Vst3Plugin final : public JuceHostedPlugin
{
public:
    using JuceHostedPlugin::JuceHostedPlugin;

    /// The description of the bundle's first plug-in; throws
    /// std::runtime_error when the bundle holds none.
    static juce::PluginDescription describe(const std::string& bundle);

    /// Loads the bundle's plug-in, unprepared; throws std::runtime_error
    /// with the format's message when it cannot.
    static std::unique_ptr<Vst3Plugin> load(const std::string& bundle);

    /// False, and nothing restored, unless `state` is JUCE's host container.
    bool restoreState(const std::string& state) override;

    /// The plug-in's own state block inside a state that saveState() gave: JUCE's host keeps
    /// the component's state in its XML container, and JUCE's wrapper appends its private data
    /// to the block. Empty when `container` holds none.
    static std::string pluginState(const std::string& container);
    /// A container for restoreState() that holds the plug-in's state block `state`.
    static std::string containerFor(const std::string& state);
};

} // namespace velmora::host
