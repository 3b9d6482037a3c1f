#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace velmora
{

/// A document kept as text and parsed once, on first use: the factory bank. Any thread (the
/// preset search reads it beside the message thread); its own lock serialises the parse.
class CachedXmlDocument
{
public:
    /// Replaces the text; the next `get` parses it anew.
    void setText(const juce::String& text);
    juce::String getText() const;

    /// The document element, parsed on the first call (with the checks of all outside XML);
    /// null for an empty text or one that does not parse, which is tried again at the next
    /// call. The element lives until the text is replaced.
    const juce::XmlElement* get() const;

private:
    mutable juce::CriticalSection lock_;
    juce::String text_;
    mutable std::unique_ptr<juce::XmlElement> element_;
};

} // namespace velmora
