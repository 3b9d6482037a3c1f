#pragma once

#include "core/settings/locked_string_list.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace velmora::settings
{

/// The keys of the settings file (the editor's own keys, such as "UiScale", are the editor's).
namespace keys
{
inline constexpr const char* libraryRoot = "LibraryRoot";
inline constexpr const char* author = "Author";
inline constexpr const char* defaultPreset = "DefaultPreset";
inline constexpr const char* favourites = "Favourites";
inline constexpr const char* deletedFactoryPresets = "DeletedFactoryPresets";
/// Followed by a partset kind name.
inline constexpr const char* deletedFactoryPartsets = "DeletedFactoryPartsets";
inline constexpr const char* presetCategories = "PresetCategories";
inline constexpr const char* modalPresetBrowser = "ModalPresetBrowser";
inline constexpr const char* version = "Version";
/// Follows a parameter name.
inline constexpr const char* controllerSuffix = "_CC";
} // namespace keys

/// The preset every new instance loads when the setting names none: the 23rd factory program.
juce::String builtInDefaultPreset();

// Every function takes the settings (a `SettingsFile`, or any property set) or null; without
// settings the getters give their defaults and the setters do nothing. Setters change the
// values at once; the settings file writes them with its own saving. Message thread.

juce::String getLibraryRoot(const juce::PropertySet* settings);
juce::String getAuthor(const juce::PropertySet* settings);
/// `builtInDefaultPreset` when the stored text is empty or missing.
juce::String getDefaultPreset(const juce::PropertySet* settings);
LockedStringList getFavourites(const juce::PropertySet* settings);
LockedStringList getDeletedFactoryPresets(const juce::PropertySet* settings);
juce::StringArray getDeletedFactoryPartsets(const juce::PropertySet* settings,
                                            const juce::String& kindName);
juce::StringArray getPresetCategories(const juce::PropertySet* settings);
/// Any text whose integer value is not 0 is true; false when missing.
bool getModalPresetBrowser(const juce::PropertySet* settings);

void setAuthor(juce::PropertySet* settings, const juce::String& author);
void setDefaultPreset(juce::PropertySet* settings, const juce::String& id);
void setFavourites(juce::PropertySet* settings, const LockedStringList& favourites);
void setDeletedFactoryPresets(juce::PropertySet* settings, const LockedStringList& ids);
/// An empty list (or one of blank entries only) removes the kind's key.
void setDeletedFactoryPartsets(juce::PropertySet* settings, const juce::String& kindName,
                               const juce::StringArray& ids);
void setPresetCategories(juce::PropertySet* settings, const juce::StringArray& categories);

/// The MIDI controller bound to a parameter (key: its name + "_CC"): the text's integer value
/// ("7.9" gives 7, "1,5" gives 1) when the text holds only the characters "0123456789,.-+",
/// starts with a digit and names a controller 0..127. Any other text ("", "x7", "-1", "+7",
/// "200", "4294967294") binds nothing, as a missing key does. The one reader of these keys.
std::optional<int> getControllerBinding(const juce::PropertySet* settings,
                                        const juce::String& parameterName);
/// Stores the controller number as decimal text; no number removes the key.
void setControllerBinding(juce::PropertySet* settings, const juce::String& parameterName,
                          std::optional<int> controller);

} // namespace velmora::settings
