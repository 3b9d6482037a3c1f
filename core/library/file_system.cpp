/*
 * Turns preset ids into absolute paths below the library root and creates the library's folders on
 * demand. An id's tag selects the folder name, getLibraryFolder makes sure that folder exists, and
 * then the rest of the id is appended and checked. A refusal at any stage travels on as an empty
 * text, which fileForPath turns into an empty juce::File. The only state is the constant root
 * text, so calls need no particular order.
 */
#include "core/library/file_system.h"

#include "base/platform/application_folders.h"
#include "core/library/preset_id.h"
#include "core/library/product.h"

namespace velmora::filesystem
{

juce::File fileForPath(const juce::String& path)
{
    if (!path.startsWithChar('/'))
        return {};
    return juce::File(path);
}

juce::String FileSystemImpl::getLibraryFolder(const juce::String& name) const
{
    if (!isValidFileName(name))
        return {};
    juce::File root;
    if (libraryRoot_.isEmpty())
        root = applicationSupportFolder().getChildFile(product::maker);
    else if (libraryRoot_ == "~" || libraryRoot_.startsWith("~/") ||
             libraryRoot_.startsWithChar('/'))
        root = juce::File(libraryRoot_);
    else
        return {};
    const auto folder = root.getChildFile(product::name).getChildFile(name);
    if (folder.createDirectory().failed() || !folder.isDirectory())
        return {};
    return folder.getFullPathName();
}

bool FileSystemImpl::isFolder(const juce::String& path) const
{
    return fileForPath(path).isDirectory();
}

juce::String FileSystemImpl::getFolderForId(const juce::String& id) const
{
    const char* folderName = nullptr;
    if (tags::user(id) || tags::userBank(id) || tags::userFxbBank(id) || tags::userFxp(id))
        folderName = presetsFolderName;
    else if (tags::userPartset(id))
        folderName = partsetsFolderName;
    else
        return {};

    const auto path = id.substring(tags::tagLength);
    // An empty path passes and names the library folder itself. The slash matters because the path
    // is appended as plain text: "x" would turn "Presets" into the sibling "Presetsx".
    if (path.isNotEmpty() && !path.startsWithChar('/'))
        return {};
    juce::StringArray parts;
    splitPath(path, parts);
    if (parts.contains(".."))
        return {};

    const auto folder = getLibraryFolder(folderName);
    if (folder.isEmpty())
        return {};
    auto result = folder + path;
    const juce::File folderFile(folder);
    const juce::File resultFile(result);
    // Compares parsed files rather than texts, so the decision rests on the path that juce::File
    // would really open.
    if (resultFile != folderFile && !resultFile.isAChildOf(folderFile))
        return {};
    return result;
}

juce::String FileSystemImpl::getFileForName(const juce::String& id) const
{
    if (!id.endsWith(".xml"))
        return {};
    return getFolderForId(id.dropLastCharacters(4));
}

} // namespace velmora::filesystem
