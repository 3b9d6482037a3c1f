#pragma once

#include <juce_events/juce_events.h>

namespace velmora
{

/// The descriptive data of the current program: name, author, tags, notes and the preset id it
/// was loaded from. A setter sends a change message only when the value really changes.
///
/// Message thread. Change messages are delivered asynchronously on the message thread.
class PresetAttributes : public juce::ChangeBroadcaster
{
public:
    /// The name of a fresh program.
    static constexpr const char* kUntitledName = "untitled preset";

    /// Name "untitled preset", the given author, everything else empty.
    explicit PresetAttributes(const juce::String& author);

    juce::String getName() const { return name_; }
    juce::String getAuthor() const { return author_; }
    juce::String getTags() const { return tags_; }
    juce::String getNotes() const { return notes_; }
    juce::String getPresetId() const { return presetId_; }

    void setName(const juce::String& name);
    void setAuthor(const juce::String& author);
    void setTags(const juce::String& tags);
    void setNotes(const juce::String& notes);
    void setPresetId(const juce::String& presetId);

    /// Back to a fresh program by `author`; one change message when any field differed.
    void reset(const juce::String& author);

    // The user's category list (the comma list of the settings), as a sorted StringArray.

    /// Split at ","; blank entries and exact duplicates dropped; sorted ignoring case.
    static juce::StringArray splitCategories(const juce::String& text);
    /// The entries joined with ",".
    static juce::String joinCategories(const juce::StringArray& categories);
    static bool hasNoCategories(const juce::StringArray& categories);
    static int getNumCategories(const juce::StringArray& categories);
    /// Empty outside the list.
    static juce::String getCategory(const juce::StringArray& categories, int index);
    /// Whether the list holds the name, ignoring case.
    static bool hasCategory(const juce::StringArray& categories, const juce::String& name);
    /// Appends the name (even a duplicate) and sorts ignoring case.
    static void addCategory(juce::StringArray& categories, const juce::String& name);
    /// Removes every entry equal to the name, ignoring case.
    static void removeCategory(juce::StringArray& categories, const juce::String& name);
    /// Replaces the first entry exactly equal to `oldName` and sorts ignoring case. True, with
    /// nothing changed, when the names are the same; false when `newName` is already listed
    /// exactly, or `oldName` is not.
    static bool renameCategory(juce::StringArray& categories, const juce::String& oldName,
                               const juce::String& newName);

private:
    /// Stores the value; true when it differed.
    static bool assign(juce::String& field, const juce::String& value);
    void update(juce::String& field, const juce::String& value);

    juce::String name_{kUntitledName};
    juce::String author_;
    juce::String tags_;
    juce::String notes_;
    juce::String presetId_;
};

} // namespace velmora
