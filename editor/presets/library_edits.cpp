/*
 * Checks typed folder and category names and carries out the library's edits on the disk and in
 * the settings. The two problem functions only answer with a warning text, and the rename
 * functions refuse on their own with false. Category edits read the whole list from the settings,
 * change that copy and store it back. deletePresets works on row numbers of a result list it
 * leaves untouched, and reports which rows the caller has to take out.
 */
#include "editor/presets/library_edits.h"

#include "core/library/file_system.h"
#include "core/library/library_names.h"
#include "core/presets/preset_attributes.h"
#include "core/settings/settings.h"

#include <algorithm>

namespace velmora::library
{

juce::String folderRenameProblem(const juce::String& oldName, const juce::String& parentPath,
                                 const juce::String& newName)
{
    // Comes first because the folder's own path exists: without it, confirming the unchanged name
    // would be refused as already taken.
    if (newName == oldName)
        return {};
    if (newName.isEmpty())
        return "Please specify a new name for this folder.";
    if (!isUsableName(newName))
        return kInvalidLettersMessage;
    // A plain file of that name blocks the rename too, since exists() does not tell files from
    // folders.
    if (juce::File(parentPath + "/" + newName).exists())
        return "A folder with that name already exists. Please choose another name.";
    return {};
}

juce::String categoryNameProblem(const juce::StringArray& categories, const juce::String& oldName,
                                 const juce::String& newName)
{
    // An empty `oldName` means a new category, which has no unchanged name to accept and gets its
    // own wording when the name is empty.
    const bool renaming = oldName.isNotEmpty();
    if (renaming && newName == oldName)
        return {};
    if (newName.isEmpty())
        return renaming ? "Please specify a new name for this category."
                        : "Please specify a name for this category.";
    // A comma would split the name in the stored comma list.
    if (newName.containsChar(','))
        return kInvalidLettersMessage;
    if (PresetAttributes::hasCategory(categories, newName))
        return "A category with that name already exists. Please choose another name.";
    return {};
}

bool renameFolder(const juce::File& folder, const juce::String& newName)
{
    const auto target = folder.getParentDirectory().getChildFile(newName);
    if (target == folder)
        return true;
    if (!isUsableName(newName) || target.exists())
        return false;
    return folder.moveFileTo(target);
}

bool deleteFolder(const juce::File& folder)
{
    // Nothing at the path counts as deleted; a plain file there is left alone and gives false.
    if (!folder.isDirectory())
        return !folder.exists();
    return folder.deleteRecursively() && !folder.exists();
}

void addCategory(juce::PropertySet* settings, const juce::String& name)
{
    auto categories = settings::getPresetCategories(settings);
    PresetAttributes::addCategory(categories, name);
    settings::setPresetCategories(settings, categories);
}

bool renameCategory(juce::PropertySet* settings, const juce::String& oldName,
                    const juce::String& newName)
{
    auto categories = settings::getPresetCategories(settings);
    if (!PresetAttributes::renameCategory(categories, oldName, newName))
        return false;
    settings::setPresetCategories(settings, categories);
    return true;
}

void removeCategory(juce::PropertySet* settings, const juce::String& name)
{
    auto categories = settings::getPresetCategories(settings);
    PresetAttributes::removeCategory(categories, name);
    settings::setPresetCategories(settings, categories);
}

Deletion deletePresets(const std::vector<FoundPreset>& results, std::vector<int> rows,
                       const filesystem::FileSystem& fileSystem, juce::PropertySet* settings,
                       LockedStringList& favourites)
{
    // Sorting and dropping repeats handles each preset once and gives the order the reverse below
    // relies on. Rows {5, 2, 5, 9} of 8 results become 2, 5, 9; 9 is skipped, and when both others
    // go, `removedRows` ends as 5, 2.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    auto deletedFactory = settings::getDeletedFactoryPresets(settings);
    juce::StringArray failed, inFxbBanks;
    Deletion deletion;

    for (const int row : rows)
    {
        if (row < 0 || row >= static_cast<int>(results.size()))
            continue;
        const auto& preset = results[static_cast<std::size_t>(row)];
        // A program of an FXB bank goes only with its whole file; the user is told so.
        if (preset.kind == FoundPresetKind::fxbBankMember)
        {
            inFxbBanks.add(preset.name);
            continue;
        }
        // Tested after the FXB case, which has to be named in the message. Other bank members are
        // passed over without a word and keep their rows.
        if (preset.inBank)
            continue;
        if (preset.kind == FoundPresetKind::factoryProgram)
        {
            deletedFactory.add(preset.id);
            favourites.remove(preset.id);
        }
        else if (preset.kind == FoundPresetKind::userProgramFile ||
                 preset.kind == FoundPresetKind::singleProgramFile)
        {
            // The path is looked up from the id without a trailing "/0", so an id ending in
            // "Lead/0" is cut to end in "Lead". The favourites are still searched for the full
            // `preset.id`.
            auto id = preset.id;
            if (id.endsWithIgnoreCase("/0"))
                id = id.dropLastCharacters(2);
            const auto file = filesystem::fileForPath(fileSystem.getFolderForId(id));
            if (file.existsAsFile())
            {
                // A failed delete keeps both the row and the favourite, so the list goes on
                // showing what is still on the disk.
                if (!file.deleteFile())
                {
                    failed.add(preset.name);
                    continue;
                }
                favourites.remove(preset.id);
            }
        }
        else
        {
            inFxbBanks.add(preset.name);
            continue;
        }
        // Also reached when the file was already gone, so that its stale row leaves the list.
        deletion.removedRows.push_back(row);
    }

    // Last row first lets a caller erase by index one at a time: taking out row 5 does not move
    // row 2.
    std::reverse(deletion.removedRows.begin(), deletion.removedRows.end());
    settings::setDeletedFactoryPresets(settings, deletedFactory);
    if (!failed.isEmpty())
    {
        deletion.message = "The following files could not be deleted:\n";
        for (const auto& name : failed)
            deletion.message << name << ".xml\n";
    }
    if (!inFxbBanks.isEmpty())
    {
        deletion.message << "The following files could not be deleted because they are part of "
                            "an FXB bank file:\n";
        for (const auto& name : inFxbBanks)
            deletion.message << name << "\n";
    }
    return deletion;
}

} // namespace velmora::library
