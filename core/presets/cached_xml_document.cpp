/*
 * Holds XML text and a tree parsed from it on demand; one lock covers both, so concurrent first
 * readers get the same tree.
 */
#include "core/presets/cached_xml_document.h"

#include "base/xml/xml_text.h"

namespace velmora
{

void CachedXmlDocument::setText(const juce::String& text)
{
    const juce::ScopedLock hold(lock_);
    text_ = text;
    // Pointers returned by earlier `get` calls end here.
    element_.reset();
}

juce::String CachedXmlDocument::getText() const
{
    const juce::ScopedLock hold(lock_);
    return text_;
}

const juce::XmlElement* CachedXmlDocument::get() const
{
    const juce::ScopedLock hold(lock_);
    if (element_ == nullptr && text_.isNotEmpty())
        element_ = parseXml(text_);
    return element_.get();
}

} // namespace velmora
