#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

/// Lists stored in the settings as one text: the entries joined with "," and no spaces. A comma
/// inside an entry is written "\,", so that it survives; lists without one are stored exactly as
/// they always were, and text without "\," reads as it always did. (The one text that reads
/// otherwise is an entry ending in "\" followed by another entry; no preset id ends so.)

/// Splits at every comma not escaped, then removes duplicates (ignoring case, the first stays)
/// and empty and blank entries.
juce::StringArray splitCommaList(const juce::String& text);

/// The entries in order, each comma escaped, joined with ",".
juce::String joinCommaList(const juce::StringArray& entries);

} // namespace velmora
