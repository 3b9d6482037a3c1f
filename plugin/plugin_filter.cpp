#include "core/plugin_core.h"
#include "plugin/window_alerts.h"

/// Called by the format wrapper once per plug-in instance; the wrapper owns
/// and deletes the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new velmora::PluginCore(std::make_unique<WindowAlerts>());
}
