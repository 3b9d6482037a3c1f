/*
 * Scans a stored text character by character into entries, and joins entries back into such a text
 * with their commas escaped.
 */
#include "core/settings/comma_list.h"

namespace velmora
{

juce::StringArray splitCommaList(const juce::String& text)
{
    juce::StringArray entries;
    juce::String entry;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        // Both characters are consumed, so `a\,b,c` gives `a,b` and `c`; any other backslash is
        // kept.
        if (*p == '\\' && p[1] == ',')
        {
            entry << ',';
            ++p;
        }
        else if (*p == ',')
        {
            entries.add(entry);
            entry.clear();
        }
        else
            entry << *p;
    }
    entries.add(entry);
    entries.removeDuplicates(true);
    entries.removeEmptyStrings(true);
    return entries;
}

juce::String joinCommaList(const juce::StringArray& entries)
{
    juce::String text;
    for (int i = 0; i < entries.size(); ++i)
    {
        if (i > 0)
            text << ',';
        text << entries[i].replace(",", "\\,");
    }
    return text;
}

} // namespace velmora
