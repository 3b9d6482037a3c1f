/*
 * Applies the library's naming rules to typed names and save urls, so that a saved preset's id and
 * its file are derived in the same way.
 */
#include "core/library/library_names.h"

#include "core/library/file_system.h"
#include "core/library/preset_id.h"

namespace velmora::library
{

bool isUsableName(const juce::String& name)
{
    return isValidFileName(name) && !name.startsWithChar('.');
}

juce::String savedPresetId(const juce::String& url)
{
    return url.endsWith(kPresetExtension) ? url : url + kPresetExtension;
}

juce::File savedPresetFile(const filesystem::FileSystem& fileSystem, const juce::String& url)
{
    // A refused id gives an empty path here and so an empty juce::File.
    return filesystem::fileForPath(fileSystem.getFolderForId(savedPresetId(url)));
}

} // namespace velmora::library
