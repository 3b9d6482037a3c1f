#include "core/presets/preset_attributes.h"

#include <algorithm>

namespace velmora
{

PresetAttributes::PresetAttributes(const juce::String& author) : author_(author) {}

bool PresetAttributes::assign(juce::String& field, const juce::String& value)
{
    if (field == value) // exact: a change of case is a change
        return false;
    field = value;
    return true;
}

void PresetAttributes::update(juce::String& field, const juce::String& value)
{
    if (assign(field, value))
        sendChangeMessage();
}

void PresetAttributes::setName(const juce::String& name)
{
    update(name_, name);
}
void PresetAttributes::setAuthor(const juce::String& author)
{
    update(author_, author);
}
void PresetAttributes::setTags(const juce::String& tags)
{
    update(tags_, tags);
}
void PresetAttributes::setNotes(const juce::String& notes)
{
    update(notes_, notes);
}
void PresetAttributes::setPresetId(const juce::String& presetId)
{
    update(presetId_, presetId);
}

void PresetAttributes::reset(const juce::String& author)
{
    bool changed = assign(name_, kUntitledName);
    changed = assign(author_, author) || changed;
    changed = assign(tags_, {}) || changed;
    changed = assign(notes_, {}) || changed;
    changed = assign(presetId_, {}) || changed;
    if (changed)
        sendChangeMessage();
}

// Categories ----------------------------------------------------------------------------------

namespace
{
/// Entries equal but for case keep their order.
void sortIgnoringCase(juce::StringArray& categories)
{
    std::stable_sort(categories.begin(), categories.end(),
                     [](const juce::String& a, const juce::String& b)
                     { return a.compareIgnoreCase(b) < 0; });
}
} // namespace

juce::StringArray PresetAttributes::splitCategories(const juce::String& text)
{
    juce::StringArray categories;
    categories.addTokens(text, ",", "");
    categories.removeEmptyStrings(true);
    categories.removeDuplicates(false);
    sortIgnoringCase(categories);
    return categories;
}

juce::String PresetAttributes::joinCategories(const juce::StringArray& categories)
{
    return categories.joinIntoString(",");
}

bool PresetAttributes::hasNoCategories(const juce::StringArray& categories)
{
    return categories.isEmpty();
}

int PresetAttributes::getNumCategories(const juce::StringArray& categories)
{
    return categories.size();
}

juce::String PresetAttributes::getCategory(const juce::StringArray& categories, int index)
{
    return categories[index];
}

bool PresetAttributes::hasCategory(const juce::StringArray& categories, const juce::String& name)
{
    return categories.contains(name, true);
}

void PresetAttributes::addCategory(juce::StringArray& categories, const juce::String& name)
{
    categories.add(name);
    sortIgnoringCase(categories);
}

void PresetAttributes::removeCategory(juce::StringArray& categories, const juce::String& name)
{
    categories.removeString(name, true);
}

bool PresetAttributes::renameCategory(juce::StringArray& categories, const juce::String& oldName,
                                      const juce::String& newName)
{
    if (oldName == newName)
        return true;
    if (categories.contains(newName, false))
        return false;
    const int at = categories.indexOf(oldName, false);
    if (at < 0)
        return false;
    categories.set(at, newName);
    sortIgnoringCase(categories);
    return true;
}

} // namespace velmora
