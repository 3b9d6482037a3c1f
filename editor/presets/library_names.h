#pragma once

#include <juce_core/juce_core.h>

namespace velmora::library
{

/// The refusal shown for a preset, partset or folder name that cannot be a file name.
inline constexpr const char* kInvalidLettersMessage =
    "This name cannot be used because it contains invalid letters.";

/// Whether a name typed by the user can name a preset file, a partset file or a folder of its
/// own: not empty, not hidden (no leading "."), no path separator, and none of the letters that
/// file systems or the library's comma lists cannot hold. "A.B" is usable (saved "A.B.xml").
bool isUsableName(const juce::String& name);

} // namespace velmora::library
