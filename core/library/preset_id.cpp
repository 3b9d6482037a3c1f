/*
 * Reads, cuts and builds preset ids as plain strings, with no lookup on disk and no shared state.
 * The tag tests compare the leading characters, and getRootTagOfId uses them to decide how many
 * trailing path parts to drop. The other functions handle the path text itself: they swap the tag,
 * split or join at "/", read the trailing number, or check a single name.
 */
#include "core/library/preset_id.h"

#include <charconv>

namespace velmora
{

namespace tags
{
bool factory(const juce::String& id)
{
    return id.startsWith(factoryTag);
}
bool user(const juce::String& id)
{
    return id.startsWith(userTag);
}
bool userBank(const juce::String& id)
{
    return id.startsWith(userBankTag);
}
bool userFxbBank(const juce::String& id)
{
    return id.startsWith(userFxbBankTag);
}
bool userFxp(const juce::String& id)
{
    return id.startsWith(userFxpTag);
}
bool bankChunk(const juce::String& id)
{
    return id.startsWith(bankChunkTag);
}
bool userPartset(const juce::String& id)
{
    return id.startsWith(userPartsetTag);
}
bool factoryPartset(const juce::String& id)
{
    return id.startsWith(factoryPartsetTag);
}
bool favourites(const juce::String& id)
{
    return id.startsWith(favouritesTag);
}
bool categories(const juce::String& id)
{
    return id.startsWith(categoriesTag);
}
} // namespace tags

namespace
{

// JUCE returns the whole string when there is no "/", so an id without one comes back unchanged
// rather than empty.
juce::String upToLastSlash(const juce::String& id)
{
    return id.upToLastOccurrenceOf("/", false, false);
}

} // namespace

juce::String getRootTagOfId(const juce::String& id)
{
    if (tags::factory(id))
        return tags::factoryTag;
    // One cut is enough because the last part is the file or folder itself: "[User]/Pads/Soft.xml"
    // gives "[User]/Pads".
    if (tags::user(id) || tags::userFxp(id))
        return upToLastSlash(id);
    // The first cut drops the member number and the second the bank file: "[UsBk]/Pads/Set.xml/3"
    // becomes "[UsBk]/Pads/Set.xml", then "[UsBk]/Pads".
    if (tags::userBank(id) || tags::userFxbBank(id))
        return upToLastSlash(upToLastSlash(id));
    return {};
}

// Only the length is compared, so the characters being replaced need not be a tag. With
// "[UsBk]/Set.xml" and "[User]" the result is "[User]/Set.xml".
juce::String replaceTag(const juce::String& text, const juce::String& tag)
{
    if (text.length() < tag.length())
        return {};
    return tag + text.substring(tag.length());
}

void splitPath(const juce::String& path, juce::StringArray& parts)
{
    if (path.isEmpty())
        return;
    int start = 0;
    // Each part runs from just after the previous slash to the next one, so "/a/b" gives "", "a"
    // and "b".
    for (int slash = path.indexOfChar('/'); slash >= 0; slash = path.indexOfChar(start, '/'))
    {
        parts.add(path.substring(start, slash));
        start = slash + 1;
    }
    // The rest after the last slash is added even when it is empty, so "a/" gives "a" and "".
    parts.add(path.substring(start));
}

juce::String joinPath(const juce::String& a, const juce::String& b)
{
    return a + "/" + b;
}

int idIndex(const juce::String& id)
{
    // The std::string must stay a named local, because the from_chars pointers refer to its
    // buffer.
    const auto text = id.fromLastOccurrenceOf("/", false, false).toStdString();
    int value = 0;
    const auto* first = text.data();
    const auto* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // Requiring the parse to reach the end rejects "12a" and "3.xml". A failed parse and a real
    // "/0" both give 0, while "-3" gives -3, so callers have to handle negative numbers.
    if (text.empty() || error != std::errc() || end != last)
        return 0;
    return value;
}

bool isValidFileName(const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && !name.containsChar('/') &&
           !name.containsChar('\\');
}

juce::String showInFinderLabel()
{
    return "Show In Finder";
}

} // namespace velmora
