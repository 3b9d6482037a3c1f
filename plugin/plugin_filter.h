#pragma once

#include "core/plugin_core.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/// Makes one processor; the caller owns it. The format layer sets JUCE's wrapper type for the
/// next new plug-in before calling.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace velmora
{

/// What every bundle's processor is made with: warnings in alert windows, in the product's
/// look-and-feel (made JUCE's default here on the message thread, else by the first alert on
/// it), and the product's editor.
std::unique_ptr<AlertSink> makeWindowAlerts();
PluginCore::EditorMaker productEditorMaker();

/// The processor of every bundle but the Audio Unit module: what createPluginFilter makes.
std::unique_ptr<juce::AudioProcessor> makePluginCore();

} // namespace velmora
