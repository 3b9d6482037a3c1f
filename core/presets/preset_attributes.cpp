/*
 * Holds a preset's descriptive texts behind one lock and sends a change message when a value
 * really changes. The single-field getters and setters share `get` and `update`, which take a
 * pointer to the member; `setValues` and `reset` replace the whole set at once. The category
 * functions keep no state: they work on string arrays that `splitCategories` makes from
 * comma-separated text and `joinCategories` turns back into text.
 */
#include "core/presets/preset_attributes.h"

#include <algorithm>

namespace velmora
{

PresetAttributes::PresetAttributes(const juce::String& author)
{
    values_.author = author;
}

juce::String PresetAttributes::get(juce::String Values::*field) const
{
    const std::lock_guard hold(lock_);
    return values_.*field;
}

juce::String PresetAttributes::getName() const
{
    return get(&Values::name);
}
juce::String PresetAttributes::getAuthor() const
{
    return get(&Values::author);
}
juce::String PresetAttributes::getTags() const
{
    return get(&Values::tags);
}
juce::String PresetAttributes::getNotes() const
{
    return get(&Values::notes);
}
juce::String PresetAttributes::getPresetId() const
{
    return get(&Values::presetId);
}

PresetAttributes::Values PresetAttributes::getValues() const
{
    // Copies all fields under one lock, so the result never mixes values from before and after a
    // `setValues` on another thread.
    const std::lock_guard hold(lock_);
    return values_;
}

// Compares and stores under the same lock, so no other write can come between. The inner block
// ends the lock before the change message is sent.
void PresetAttributes::update(juce::String Values::*field, const juce::String& value)
{
    {
        const std::lock_guard hold(lock_);
        if (values_.*field == value) // exact: a change of case is a change
            return;
        values_.*field = value;
    }
    sendChangeMessage();
}

void PresetAttributes::setName(const juce::String& name)
{
    update(&Values::name, name);
}
void PresetAttributes::setAuthor(const juce::String& author)
{
    update(&Values::author, author);
}
void PresetAttributes::setTags(const juce::String& tags)
{
    update(&Values::tags, tags);
}
void PresetAttributes::setNotes(const juce::String& notes)
{
    update(&Values::notes, notes);
}
void PresetAttributes::setPresetId(const juce::String& presetId)
{
    update(&Values::presetId, presetId);
}

// However many fields differ, a single change message goes out.
void PresetAttributes::setValues(const Values& values)
{
    {
        const std::lock_guard hold(lock_);
        if (values_ == values) // exact, field by field
            return;
        values_ = values;
    }
    sendChangeMessage();
}

void PresetAttributes::reset(const juce::String& author)
{
    Values fresh;
    fresh.author = author;
    // Going through `setValues` empties every field but the author, the preset id included, and
    // sends nothing if that was already the state.
    setValues(fresh);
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

// "Pad,,Bass,pad,Bass" becomes Bass, Pad, pad: the empty entry and the second Bass go, while Pad
// and pad count as different and keep their order. Entries of only whitespace go too, but spaces
// around a name stay.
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
    // An index outside the array gives an empty string.
    return categories[index];
}

bool PresetAttributes::hasCategory(const juce::StringArray& categories, const juce::String& name)
{
    return categories.contains(name, true);
}

void PresetAttributes::addCategory(juce::StringArray& categories, const juce::String& name)
{
    // Adds without looking for an equal name; callers that want none twice check with
    // `hasCategory` first.
    categories.add(name);
    sortIgnoringCase(categories);
}

void PresetAttributes::removeCategory(juce::StringArray& categories, const juce::String& name)
{
    // Removes every entry that matches apart from case, so "pad" takes out both Pad and pad.
    categories.removeString(name, true);
}

bool PresetAttributes::renameCategory(juce::StringArray& categories, const juce::String& oldName,
                                      const juce::String& newName)
{
    // Succeeds without checking that the name is in the list.
    if (oldName == newName)
        return true;
    // Case counts here, unlike in `hasCategory`, so Pad can be renamed to pad. A new name already
    // present is refused, leaving the list unchanged.
    if (categories.contains(newName, false))
        return false;
    const int at = categories.indexOf(oldName, false);
    if (at < 0)
        return false;
    categories.set(at, newName);
    // The new name may belong elsewhere in the order, so indices obtained before the call may no
    // longer fit.
    sortIgnoringCase(categories);
    return true;
}

} // namespace velmora
