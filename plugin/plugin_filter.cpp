#include "core/plugin_core.h"

/// Called by the format wrapper once per plug-in instance; the wrapper owns
/// and deletes the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new velmora::PluginCore();
}
