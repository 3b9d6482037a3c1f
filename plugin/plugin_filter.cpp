#include "plugin/plugin_filter.h"
#include "core/plugin_core.h"
#include "editor/ui_editor.h"
#include "plugin/window_alerts.h"
#include "ui/look_and_feel/vex_look_and_feel.h"

/// Called by the format wrapper once per plug-in instance; the wrapper owns
/// and deletes the result, and the host's view owns the editors it asks for.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The processor's own alerts draw in the product's look too, before any editor opens.
    auto* look = velmora::VEXLookAndFeel::getInstance();
    if (&juce::LookAndFeel::getDefaultLookAndFeel() != look)
        juce::LookAndFeel::setDefaultLookAndFeel(look);
    return new velmora::PluginCore(std::make_unique<WindowAlerts>(),
                                   [](velmora::PluginCore& core) -> juce::AudioProcessorEditor*
                                   { return new velmora::UIEditor(&core); });
}
