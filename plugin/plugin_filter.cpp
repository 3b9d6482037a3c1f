#include "plugin/plugin_filter.h"
#include "editor/ui_editor.h"
#include "plugin/window_alerts.h"
#include "ui/look_and_feel/vex_look_and_feel.h"

namespace velmora
{

std::unique_ptr<AlertSink> makeWindowAlerts()
{
    // The default look-and-feel belongs to JUCE's desktop, which the message thread reads
    // whenever it draws. Made there, the processor installs it at once. The LV2 and VST3
    // wrappers make it on the host's thread instead: there the desktop is left alone, and the
    // processor's first alert, or its first editor, installs the look on the message thread
    // before it draws.
    if (juce::MessageManager::existsAndIsCurrentThread() ||
        juce::MessageManager::existsAndIsLockedByCurrentThread())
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
