#pragma once

#include "tests/host/juce_hosted_plugin.h"

#include <memory>
#include <string>

namespace velmora::host
{

/// An LV2 bundle's plug-in, hosted through JUCE's own LV2 hosting, which reads
/// the LV2 folders of the user and the system into a world of its own. It
/// learns the plug-in's parameter values only from the plug-in's
/// announcements, which it reads after every block.
class JuceLv2Plugin final : public JuceHostedPlugin
{
public:
    using JuceHostedPlugin::JuceHostedPlugin;

    /// Loads the bundle's plug-in, unprepared, after linking the bundle into
    /// the user's ~/.lv2; throws std::runtime_error with the format's message
    /// when it cannot.
    static std::unique_ptr<JuceLv2Plugin> load(const std::string& bundle);
};

} // namespace velmora::host
