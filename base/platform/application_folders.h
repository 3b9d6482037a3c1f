#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

/// The user's folder for application settings and data: `$XDG_CONFIG_HOME`, else `~/.config`.
/// A variable that is empty or holds a relative path is ignored, as the XDG base directory
/// rules ask. The folder may not exist yet. Any thread; reads the environment on every call.
juce::File applicationSupportFolder();

} // namespace velmora
