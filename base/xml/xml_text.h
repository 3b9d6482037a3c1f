#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <optional>

namespace velmora
{

/// The one way to read XML that comes from outside (files, host states, bundles, packages):
/// JUCE's parser on text only, after a scan that refuses what it cannot take safely. A
/// document type declaration (JUCE hangs on nested entities and would fetch external ones) and
/// elements nested deeper than `kMaxXmlDepth` (JUCE recurses once per level) make the text
/// unreadable. Null for those and for text that is not XML.
inline constexpr int kMaxXmlDepth = 64;
std::unique_ptr<juce::XmlElement> parseXml(const juce::String& text);

/// Text from bytes that come from outside (files, host states, packages), read as UTF-8: a
/// leading byte order mark is skipped (a UTF-16 one decodes the rest as UTF-16), the text ends
/// at the first zero byte, and each byte that does not begin a well-formed sequence (cut short,
/// overlong, a surrogate or beyond U+10FFFF) becomes U+FFFD. JUCE's strings must hold
/// well-formed UTF-8: their character pointers step over the terminating zero after a damaged
/// sequence.
juce::String textFromBytes(const void* data, std::size_t size);

/// A document as the system writes it everywhere: one line, no XML declaration, no document
/// type.
juce::String toDocumentText(const juce::XmlElement& document);

/// A number as text with "." for its decimal point whatever the process's locale, and as few
/// digits as read back to the same double.
juce::String numberText(double value);

/// A number attribute; none when the attribute is missing or does not hold a finite number.
std::optional<double> readNumber(const juce::XmlElement& element, const juce::Identifier& name);

} // namespace velmora
