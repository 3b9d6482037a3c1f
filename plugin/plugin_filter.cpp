#include "plugin/plugin_filter.h"
#include "editor/ui_editor.h"
#include "plugin/window_alerts.h"
#include "ui/look_and_feel/vex_look_and_feel.h"

namespace velmora
{

namespace
{
/// The default look-and-feel is the desktop's, which the message thread reads whenever it
/// draws. The LV2 and VST3 wrappers make the processor on the host's thread, beside JUCE's
/// message thread: there the change is posted, and goes ahead of any alert the processor posts.
void installLookAndFeel()
{
    auto* messages = juce::MessageManager::getInstance();
    if (messages->isThisTheMessageThread() || messages->currentThreadHasLockedMessageManager())
        VEXLookAndFeel::installAsDefault();
    else
        juce::MessageManager::callAsync([] { VEXLookAndFeel::installAsDefault(); });
}
} // namespace

std::unique_ptr<AlertSink> makeWindowAlerts()
{
    // The processor's own alerts draw in the product's look too, before any editor opens.
    installLookAndFeel();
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
