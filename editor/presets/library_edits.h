#pragma once

#include "core/library/preset_finder.h"
#include "core/settings/locked_string_list.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace velmora
{

namespace filesystem
{
class FileSystem;
}

/// The library tree's and result list's changes to folders, categories and presets, apart
/// from any window: each either refuses with the user's message or changes the disk or the
/// settings. Message thread.
namespace library
{

// Refusals of a typed name: the warning to show, or empty when the name is accepted. Names
// arrive trimmed.

/// A new name for the folder `oldName` inside `parentPath`; its own name is accepted untouched.
juce::String folderRenameProblem(const juce::String& oldName, const juce::String& parentPath,
                                 const juce::String& newName);
/// A new category (`oldName` empty) or a category's new name.
juce::String categoryNameProblem(const juce::StringArray& categories, const juce::String& oldName,
                                 const juce::String& newName);

/// Moves the folder to parent + "/" + newName; true, touching nothing, for its own name.
bool renameFolder(const juce::File& folder, const juce::String& newName);
/// Deletes the folder with its contents; true when it is gone.
bool deleteFolder(const juce::File& folder);

// The user's categories in the setting "PresetCategories".
void addCategory(juce::PropertySet* settings, const juce::String& name);
/// Exact comparisons; false, storing nothing, when the new name is listed or the old is not.
bool renameCategory(juce::PropertySet* settings, const juce::String& oldName,
                    const juce::String& newName);
void removeCategory(juce::PropertySet* settings, const juce::String& name);

/// What deleting presets did.
struct Deletion
{
    /// The rows removed, last row first.
    std::vector<int> removedRows;
    /// The warning to show; empty when every preset went.
    juce::String message;
};

/// Deletes the presets of the given rows of `results`: a factory preset is hidden (its id
/// joins "DeletedFactoryPresets"), a user file (XML, FXP or single-program FXB) is deleted;
/// presets in banks and rows outside the results are left. Deleted presets leave the
/// favourites. Files that could not be deleted are named in the message, and so are the
/// programs of FXB banks, which go only with their bank file; a file already missing is
/// passed over.
Deletion deletePresets(const std::vector<FoundPreset>& results, std::vector<int> rows,
                       const filesystem::FileSystem& fileSystem, juce::PropertySet* settings,
                       LockedStringList& favourites);

} // namespace library
} // namespace velmora
