#include "plugin/plugin_filter.h"
#include "editor/ui_editor.h"
#include "plugin/window_alerts.h"
#include "ui/look_and_feel/vex_look_and_feel.h"

namespace velmora
{

std::unique_ptr<AlertSink> makeWindowAlerts()
{
    // The processor's own alerts draw in the product's look too, before any editor opens.
    VEXLookAndFeel::installAsDefault();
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
