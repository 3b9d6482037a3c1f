#pragma once

#include <juce_core/juce_core.h>

namespace velmora::filesystem
{
class FileSystem;
}

namespace velmora::library
{

/// The refusal shown for a preset, partset or folder name that cannot be a file name.
inline constexpr const char* kInvalidLettersMessage =
    "This name cannot be used because it contains invalid letters.";

/// The extension of preset and partset files; the library lists files with exactly this one.
inline constexpr const char* kPresetExtension = ".xml";

/// The one rule for a name the user types for a preset, a partset or a folder of the library
/// (saving, renaming, new folders, copies of bank members): a file name of its own that is not
/// hidden. Not empty, not starting with "." (no listing would show it), without "/" or "\".
/// Every other letter is kept: "C# Pad, v2" and "A.B" are usable (saved "A.B.xml").
bool isUsableName(const juce::String& name);

/// The id of the preset that saving under `url` (a folder id, "/", the typed name) writes:
/// `url` with ".xml" appended unless it ends with ".xml" already, so that "A.B" is
/// "A.B.xml", "A.xml" stays "A.xml" and "A.XML" is "A.XML.xml".
juce::String savedPresetId(const juce::String& url);
/// The file of that preset, which the save writes (and asks before replacing); none when the
/// url names no place in the library.
juce::File savedPresetFile(const filesystem::FileSystem& fileSystem, const juce::String& url);

} // namespace velmora::library
