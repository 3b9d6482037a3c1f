/*
 * Reads and writes typed values in a property set that the caller owns, and keeps no state itself.
 * A null set is accepted throughout: getters then give an empty or default value and setters do
 * nothing. Lists are stored as one comma text. The keys for deleted partsets and controller
 * bindings are built at run time from a kind or parameter name, and their setters remove the key
 * when there is nothing to store.
 */
#include "core/settings/settings.h"

#include "core/library/preset_id.h"
#include "core/settings/comma_list.h"

namespace velmora::settings
{

namespace
{

constexpr int builtInDefaultProgram = 23;
/// MIDI numbers its controllers 0..127.
constexpr int highestController = 127;

juce::String valueOf(const juce::PropertySet* settings, const char* key)
{
    // A key that is not found reads as an empty text too, so callers cannot tell it from a null
    // set or a stored empty value.
    return settings != nullptr ? settings->getValue(key) : juce::String();
}

} // namespace

juce::String builtInDefaultPreset()
{
    return joinPath(tags::factoryTag, juce::String(builtInDefaultProgram));
}

juce::String getLibraryRoot(const juce::PropertySet* settings)
{
    return valueOf(settings, keys::libraryRoot);
}

juce::String getAuthor(const juce::PropertySet* settings)
{
    return valueOf(settings, keys::author);
}

juce::String getDefaultPreset(const juce::PropertySet* settings)
{
    const auto id = valueOf(settings, keys::defaultPreset);
    // Storing an empty id therefore brings the built-in preset back.
    return id.isEmpty() ? builtInDefaultPreset() : id;
}

LockedStringList getFavourites(const juce::PropertySet* settings)
{
    // The result is a separate list with its own lock; changes to it reach the settings only
    // through `setFavourites`.
    return LockedStringList(valueOf(settings, keys::favourites));
}

LockedStringList getDeletedFactoryPresets(const juce::PropertySet* settings)
{
    return LockedStringList(valueOf(settings, keys::deletedFactoryPresets));
}

juce::StringArray getDeletedFactoryPartsets(const juce::PropertySet* settings,
                                            const juce::String& kindName)
{
    if (settings == nullptr)
        return {};
    return splitCommaList(settings->getValue(keys::deletedFactoryPartsets + kindName));
}

juce::StringArray getPresetCategories(const juce::PropertySet* settings)
{
    return splitCommaList(valueOf(settings, keys::presetCategories));
}

bool getModalPresetBrowser(const juce::PropertySet* settings)
{
    return settings != nullptr && settings->getBoolValue(keys::modalPresetBrowser, false);
}

void setAuthor(juce::PropertySet* settings, const juce::String& author)
{
    if (settings != nullptr)
        settings->setValue(keys::author, author);
}

void setDefaultPreset(juce::PropertySet* settings, const juce::String& id)
{
    if (settings != nullptr)
        settings->setValue(keys::defaultPreset, id);
}

void setFavourites(juce::PropertySet* settings, const LockedStringList& favourites)
{
    if (settings != nullptr)
        settings->setValue(keys::favourites, favourites.join());
}

void setDeletedFactoryPresets(juce::PropertySet* settings, const LockedStringList& ids)
{
    if (settings != nullptr)
        settings->setValue(keys::deletedFactoryPresets, ids.join());
}

void setDeletedFactoryPartsets(juce::PropertySet* settings, const juce::String& kindName,
                               const juce::StringArray& ids)
{
    if (settings == nullptr)
        return;
    const auto key = keys::deletedFactoryPartsets + kindName;
    // Blank entries are dropped on reading, so a list of nothing else counts as empty: two empty
    // ids would otherwise be stored as a lone comma.
    bool anyEntry = false;
    for (const auto& id : ids)
        anyEntry = anyEntry || id.trim().isNotEmpty();
    if (anyEntry)
        settings->setValue(key, joinCommaList(ids));
    else
        settings->removeValue(key);
}

void setPresetCategories(juce::PropertySet* settings, const juce::StringArray& categories)
{
    if (settings != nullptr)
        settings->setValue(keys::presetCategories, joinCommaList(categories));
}

std::optional<int> getControllerBinding(const juce::PropertySet* settings,
                                        const juce::String& parameterName)
{
    if (settings == nullptr)
        return std::nullopt;
    const auto key = parameterName + keys::controllerSuffix;
    if (!settings->containsKey(key))
        return std::nullopt;
    const auto text = settings->getValue(key);
    // The digit test turns away an empty text, "-5" and ".5". The other signs may follow a digit
    // and end the number, so "12-3" gives 12.
    if (!text.containsOnly("0123456789,.-+") || !juce::CharacterFunctions::isDigit(text[0]))
        return std::nullopt;
    // The text's integer value ("7.9" is 7), read digit by digit so that no number, however
    // long, wraps round into the range.
    int controller = 0;
    for (auto digit = text.getCharPointer(); digit.isDigit(); ++digit)
    {
        controller = controller * 10 + static_cast<int>(*digit - '0');
        // Tested after each digit, so the value never passes 127 * 10 + 9 = 1279 before it is
        // refused. "128" fails at its third digit, while "007" gives 7.
        if (controller > highestController)
            return std::nullopt;
    }
    return controller;
}

void setControllerBinding(juce::PropertySet* settings, const juce::String& parameterName,
                          std::optional<int> controller)
{
    if (settings == nullptr)
        return;
    const auto key = parameterName + keys::controllerSuffix;
    // The range is checked on reading: a stored 128 or -5 comes back as no binding.
    if (controller)
        settings->setValue(key, juce::String(*controller));
    else
        settings->removeValue(key);
}

} // namespace velmora::settings
