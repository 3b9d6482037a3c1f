/*
 * Answers the Audio Unit layer's display-unit queries by forwarding them to the parameter store
 * that PluginCore provides, except step texts, which come from PluginCore itself.
 */
#include "plugin/au/au_plugin_core.h"

#include "plugin/plugin_filter.h"

namespace velmora::au
{

// The PluginCore base is constructed before store_ is bound, so getParameterManager() is called on
// a finished base.
AUPluginCore::AUPluginCore(std::unique_ptr<AlertSink> alerts, EditorMaker makeEditor)
    : PluginCore(std::move(alerts), std::move(makeEditor)), store_(getParameterManager())
{
}

float AUPluginCore::getMinimum(int index) const
{
    return store_.getDisplayMinimum(index);
}

float AUPluginCore::getMaximum(int index) const
{
    return store_.getDisplayMaximum(index);
}

float AUPluginCore::getDisplayDefault(int index) const
{
    return store_.getDefaultDisplayValue(index);
}

juce::String AUPluginCore::getUnitLabel(int index) const
{
    return store_.getUnitLabel(index);
}

juce::String AUPluginCore::getScalingName(int index) const
{
    return store_.getDisplayScalingName(index);
}

juce::String AUPluginCore::getStepText(int index, int step) const
{
    // The qualified name reaches the base version; an unqualified call would recurse into this
    // override without end.
    return PluginCore::getStepText(index, step);
}

float AUPluginCore::getDisplayValue(int index) const
{
    return store_.getDisplayValue(index);
}

void AUPluginCore::setDisplayValue(int index, float displayValue)
{
    // The leading 0 is the sample offset.
    store_.setDisplayValue(0, index, displayValue);
}

std::unique_ptr<juce::AudioProcessor> createAudioUnitFilter()
{
    return std::make_unique<AUPluginCore>(makeWindowAlerts(), productEditorMaker());
}

} // namespace velmora::au
