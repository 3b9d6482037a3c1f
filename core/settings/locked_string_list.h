#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

/// A list of preset ids (favourites, deleted factory presets, search results) that the message
/// thread changes while the preset search thread reads it. Every operation takes the list's own
/// lock; entries are compared ignoring case.
class LockedStringList
{
public:
    LockedStringList() = default;
    /// Split as the settings store it (`splitCommaList`).
    explicit LockedStringList(const juce::String& commaText);
    /// The strings in order, each once.
    explicit LockedStringList(const juce::StringArray& strings);
    /// Copies take the other list's lock while they read it, and never hold both locks.
    LockedStringList(const LockedStringList& other);
    LockedStringList& operator=(const LockedStringList& other);
    ~LockedStringList() = default;

    bool isEmpty() const;
    int size() const;
    bool contains(const juce::String& entry) const;
    /// Appended unless already present.
    void add(const juce::String& entry);
    /// Removes every entry equal to it.
    void remove(const juce::String& entry);
    /// The entries joined as the settings store them (`joinCommaList`).
    juce::String join() const;
    juce::StringArray getStrings() const;

    /// The entry before the given one; the last when the given one is the first or not in the
    /// list; empty for an empty list.
    juce::String previous(const juce::String& entry) const;
    /// The entry after the given one; the first when the given one is the last or not in the
    /// list; empty for an empty list.
    juce::String next(const juce::String& entry) const;

private:
    mutable juce::CriticalSection lock_;
    juce::StringArray strings_;
};

} // namespace velmora
