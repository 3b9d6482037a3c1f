/*
 * Guards a string array with one lock per object, taken inside each query and change. A single
 * call sees a consistent list, but the list may change between two calls, so work on several
 * entries of one state needs the copy from `getStrings`.
 */
#include "core/settings/locked_string_list.h"

#include "core/settings/comma_list.h"

namespace velmora
{

LockedStringList::LockedStringList(const juce::String& commaText)
    : strings_(splitCommaList(commaText))
{
}

LockedStringList::LockedStringList(const juce::StringArray& strings) : strings_(strings)
{
    // Empty strings stay here, whereas the text constructor drops them.
    strings_.removeDuplicates(true);
}

LockedStringList::LockedStringList(const LockedStringList& other) : strings_(other.getStrings()) {}

LockedStringList& LockedStringList::operator=(const LockedStringList& other)
{
    if (this != &other)
    {
        // Copied before the own lock is taken, so `a = b` and `b = a` on two threads cannot
        // deadlock. The old strings end up in `copy` and are freed after the lock is released.
        auto copy = other.getStrings();
        const juce::ScopedLock sl(lock_);
        strings_.swapWith(copy);
    }
    return *this;
}

bool LockedStringList::isEmpty() const
{
    const juce::ScopedLock sl(lock_);
    return strings_.isEmpty();
}

int LockedStringList::size() const
{
    const juce::ScopedLock sl(lock_);
    return strings_.size();
}

bool LockedStringList::contains(const juce::String& entry) const
{
    const juce::ScopedLock sl(lock_);
    return strings_.contains(entry, true);
}

void LockedStringList::add(const juce::String& entry)
{
    const juce::ScopedLock sl(lock_);
    strings_.addIfNotAlreadyThere(entry, true);
}

void LockedStringList::remove(const juce::String& entry)
{
    const juce::ScopedLock sl(lock_);
    strings_.removeString(entry, true);
}

juce::String LockedStringList::join() const
{
    const juce::ScopedLock sl(lock_);
    return joinCommaList(strings_);
}

juce::StringArray LockedStringList::getStrings() const
{
    const juce::ScopedLock sl(lock_);
    return strings_;
}

juce::String LockedStringList::previous(const juce::String& entry) const
{
    const juce::ScopedLock sl(lock_);
    if (strings_.isEmpty())
        return {};
    const int index = strings_.indexOf(entry, true);
    // An absent entry has index -1, so with three entries both it and the first give index 2.
    return index <= 0 ? strings_[strings_.size() - 1] : strings_[index - 1];
}

juce::String LockedStringList::next(const juce::String& entry) const
{
    const juce::ScopedLock sl(lock_);
    if (strings_.isEmpty())
        return {};
    const int index = strings_.indexOf(entry, true);
    return index < 0 || index == strings_.size() - 1 ? strings_[0] : strings_[index + 1];
}

} // namespace velmora
