#pragma once

#include <juce_events/juce_events.h>

#include <mutex>

namespace velmora
{

/// The descriptive data of the current program: name, author, tags, notes and the preset id it
/// was loaded from. A setter sends a change message only when the value really changes.
///
/// Threads: written by whichever thread changes the program (the message thread, or the host's
/// own thread restoring its state), read by any (the editor's header and popups on the message
/// thread, the host asking for the program's name). Every getter returns a copy taken under a
/// short lock, and no caller ever holds a reference into the fields. Change messages are
/// delivered asynchronously on the message thread and say only "look again".
class PresetAttributes : public juce::ChangeBroadcaster
{
public:
    /// The name of a fresh program.
    static constexpr const char* kUntitledName = "untitled preset";

    /// All five fields as one value.
    struct Values
    {
        juce::String name{kUntitledName};
        juce::String author;
        juce::String tags;
        juce::String notes;
        juce::String presetId;

        bool operator==(const Values&) const = default;
    };

    /// Name "untitled preset", the given author, everything else empty.
    explicit PresetAttributes(const juce::String& author);

    juce::String getName() const;
    juce::String getAuthor() const;
    juce::String getTags() const;
    juce::String getNotes() const;
    juce::String getPresetId() const;
    /// The five fields as they stood together at one moment.
    Values getValues() const;

    void setName(const juce::String& name);
    void setAuthor(const juce::String& author);
    void setTags(const juce::String& tags);
    void setNotes(const juce::String& notes);
    void setPresetId(const juce::String& presetId);
    /// Stores all five at once, so that no reader sees half of one program's attributes and
    /// half of another's; one change message when any field differed.
    void setValues(const Values& values);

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
    juce::String get(juce::String Values::*field) const;
    /// Stores the value under the lock, then sends a change message when it differed.
    void update(juce::String Values::*field, const juce::String& value);

    /// Held only to copy the fields in or out; never while anything else is called.
    mutable std::mutex lock_;
    Values values_;
};

} // namespace velmora
