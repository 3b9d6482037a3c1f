/*
 * Builds the list of one kind's partsets from two sources, the children of a factory XML document
 * and the .xml files of a library folder, and removes entries by id. Removing a factory entry only
 * records its id in a list that the next listing skips, while a user entry loses its file at once.
 * The functions keep no state: the caller owns the list of deleted ids and passes it in.
 */
#include "editor/partsets/partset_list.h"

#include "base/xml/xml_text.h"
#include "core/library/file_system.h"
#include "core/library/library_names.h"
#include "core/library/preset_id.h"

namespace velmora::partsetlist
{

juce::String factoryId(int position)
{
    return juce::String(tags::factoryPartsetTag) + "/" + juce::String(position);
}

juce::File userFolder(const filesystem::FileSystem& fileSystem, const juce::String& kind)
{
    if (!library::isUsableName(kind))
        return {};
    const juce::String root = fileSystem.getLibraryFolder(filesystem::partsetsFolderName);
    if (root.isEmpty())
        return {};
    return juce::File(root).getChildFile(kind);
}

std::vector<PartsetEntry> list(const juce::String& factoryXml, const juce::StringArray& deleted,
                               const filesystem::FileSystem* fileSystem, const juce::String& kind)
{
    std::vector<PartsetEntry> entries;
    if (const auto document = factoryXml.isNotEmpty() ? parseXml(factoryXml) : nullptr)
    {
        int position = 0;
        for (const auto* child : document->getChildIterator())
        {
            // The count moves on for deleted children too, so an id stays tied to its place in the
            // document: with the second of three deleted, the ids left end in /1 and /3.
            const juce::String id = factoryId(++position);
            if (!deleted.contains(id, true))
                entries.push_back({child->getStringAttribute("Name"), id});
        }
    }
    if (fileSystem == nullptr)
        return entries;
    const juce::File folder = userFolder(*fileSystem, kind);
    if (folder == juce::File() || !folder.isDirectory())
        return entries;
    for (const auto& item :
         juce::RangedDirectoryIterator(folder, false, "*.xml", juce::File::findFiles))
    {
        const juce::File& file = item.getFile();
        // The id keeps the extension that the name drops: "Lead.xml" is listed as "Lead".
        entries.push_back(
            {file.getFileNameWithoutExtension(),
             juce::String(tags::userPartsetTag) + "/" + kind + "/" + file.getFileName()});
    }
    return entries;
}

void remove(const juce::StringArray& ids, juce::StringArray& deleted,
            const filesystem::FileSystem* fileSystem)
{
    for (const auto& id : ids)
    {
        if (tags::factoryPartset(id))
        {
            if (!deleted.contains(id, true))
                deleted.add(id);
        }
        else if (tags::userPartset(id) && fileSystem != nullptr)
        {
            // Only a file inside the partsets folder: an id is never trusted to name a path.
            const juce::String path = fileSystem->getFolderForId(id);
            const juce::File root(fileSystem->getLibraryFolder(filesystem::partsetsFolderName));
            // juce::File expects an absolute path, so an empty or relative one is skipped before a
            // File is made from it.
            if (path.isEmpty() || !juce::File::isAbsolutePath(path))
                continue;
            const juce::File file(path);
            if (file.isAChildOf(root) && file.existsAsFile())
                file.deleteFile();
        }
    }
}

} // namespace velmora::partsetlist
