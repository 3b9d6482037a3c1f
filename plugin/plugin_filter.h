#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/// Makes one processor; the caller owns it. The format layer sets JUCE's wrapper type for the
/// next new plug-in before calling.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
