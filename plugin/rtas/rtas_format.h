#pragma once

#include "plugin/format_instance.h"
#include "plugin/plugin_filter.h"

namespace velmora::rtas
{

/// The RTAS module's instances: JUCE has no RTAS wrapper type, so the processor is made with
/// none and the About box is told "RTAS"; the processor is every bundle's PluginCore, without
/// the Audio Unit module's AUExtensions.
inline constexpr ModuleFormat kRtasFormat{juce::AudioProcessor::wrapperType_Undefined, "RTAS",
                                          &makePluginCore};

} // namespace velmora::rtas
