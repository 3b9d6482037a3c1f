#include "plugin/plugin_filter.h"
#include "editor/ui_editor.h"
#include "plugin/window_alerts.h"

namespace velmora
{

std::unique_ptr<AlertSink> makeWindowAlerts()
{
    return std::make_unique<WindowAlerts>();
}

PluginCore::EditorMaker productEditorMaker()
{
    // The host's view owns the editors it asks for.
    return [](PluginCore& core) -> juce::AudioProcessorEditor* { return new UIEditor(&core); };
}

std::unique_ptr<juce::AudioProcessor> makePluginCore()
{
    return std::make_unique<PluginCore>(makeWindowAlerts(), productEditorMaker());
}

} // namespace velmora

/// Called by the format wrapper once per plug-in instance; the wrapper owns and deletes the
/// result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return velmora::makePluginCore().release();
}
