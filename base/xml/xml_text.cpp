#include "base/xml/xml_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace velmora
{

namespace
{

/// Whether the text declares a document type, or opens elements deeper than the limit. Counts
/// start and end tags outside comments, CDATA sections and processing instructions; a text
/// that is not XML gets past here and is refused by the parser.
bool isRefused(const juce::String& text)
{
    int depth = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }
        auto skipPast = [&p](const char* end)
        {
            const int at = p.indexOf(juce::CharPointer_ASCII(end));
            if (at < 0)
                p = p.findTerminatingNull();
            else
                p += at + static_cast<int>(std::strlen(end));
        };
        if (p.compareUpTo(juce::CharPointer_ASCII("<!--"), 4) == 0)
            skipPast("-->");
        else if (p.compareUpTo(juce::CharPointer_ASCII("<![CDATA["), 9) == 0)
            skipPast("]]>");
        else if (p.compareIgnoreCaseUpTo(juce::CharPointer_ASCII("<!DOCTYPE"), 9) == 0 ||
                 p.compareIgnoreCaseUpTo(juce::CharPointer_ASCII("<!ENTITY"), 8) == 0)
            return true;
        else if (p[1] == '?' || p[1] == '!')
            skipPast(">");
        else if (p[1] == '/')
        {
            --depth;
            skipPast(">");
        }
        else
        {
            // A start tag; "/>" closes it at once. Attribute values may hold '>' only in
            // quotes, which the parser checks; a miscount here only errs towards refusing.
            auto end = p;
            juce::juce_wchar quote = 0;
            for (++end; !end.isEmpty(); ++end)
            {
                const auto c = *end;
                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            const bool selfClosing =
                !end.isEmpty() && end.getAddress() != p.getAddress() && *(end - 1) == '/';
            if (!selfClosing && ++depth > kMaxXmlDepth)
                return true;
            p = end.isEmpty() ? end : end + 1;
        }
    }
    return false;
}

/// The length of the well-formed UTF-8 sequence at `p`, of at most `left` bytes; 0 when none
/// begins there.
std::size_t sequenceLength(const unsigned char* p, std::size_t left)
{
    const unsigned lead = p[0];
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t smallest = 0;
    if ((lead & 0xe0u) == 0xc0u)
        length = 2, code = lead & 0x1fu, smallest = 0x80;
    else if ((lead & 0xf0u) == 0xe0u)
        length = 3, code = lead & 0x0fu, smallest = 0x800;
    else if ((lead & 0xf8u) == 0xf0u)
        length = 4, code = lead & 0x07u, smallest = 0x10000;
    else
        return 0;
    if (length > left)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((p[i] & 0xc0u) != 0x80u)
            return 0;
        code = (code << 6) | (p[i] & 0x3fu);
    }
    if (code < smallest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

const juce::XmlElement::TextFormat& oneLine()
{
    static const auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    return format;
}

/// Whether some element has an element child after a text child. JUCE's one-line writer
/// writes such a child as if it were indented, with a null line break, and so reads through a
/// null pointer as soon as that child has children or long attributes.
bool hasElementAfterText(const juce::XmlElement& element)
{
    bool afterText = false;
    for (const auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
            afterText = true;
        else if (afterText || hasElementAfterText(*child))
            return true;
    }
    return false;
}

/// The one-line text of any element, built from what JUCE writes safely: each start tag as
/// an element without children, and each text as the only child of an element. The same text
/// as JUCE's writer gives wherever that writer works.
void appendOneLine(const juce::XmlElement& element, juce::String& out)
{
    if (element.isTextElement())
    {
        juce::XmlElement holder("x");
        holder.addTextElement(element.getText());
        const auto text = holder.toString(oneLine()); // <x>...</x>
        out << text.substring(3, text.length() - 4);
        return;
    }
    juce::XmlElement shell(element); // keeps the attributes exactly, repeated names too
    shell.deleteAllChildElements();
    const auto tag = shell.toString(oneLine()); // <name .../>
    if (element.getNumChildElements() == 0)
    {
        out << tag;
        return;
    }
    out << tag.dropLastCharacters(2) << ">";
    for (const auto* child : element.getChildIterator())
        appendOneLine(*child, out);
    out << "</" << element.getTagName() << ">";
}

} // namespace

juce::String textFromBytes(const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian(bytes) ||
                      juce::CharPointer_UTF16::isByteOrderMarkLittleEndian(bytes)))
    {
        // JUCE decodes UTF-16 code unit by code unit into well-formed text.
        if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            return {};
        return juce::String::createStringFromData(data, static_cast<int>(size));
    }
    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark(bytes))
        bytes += 3, size -= 3;

    std::size_t end = 0;
    bool wellFormed = true;
    while (end < size && bytes[end] != 0)
    {
        const std::size_t length = sequenceLength(bytes + end, size - end);
        wellFormed = wellFormed && length > 0;
        end += length > 0 ? length : 1;
    }
    if (end > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {};
    const auto* text = reinterpret_cast<const char*>(bytes);
    if (wellFormed)
        return juce::String::fromUTF8(text, static_cast<int>(end));

    std::string repaired;
    repaired.reserve(end + 16);
    for (std::size_t at = 0; at < end;)
    {
        const std::size_t length = sequenceLength(bytes + at, end - at);
        if (length > 0)
            repaired.append(text + at, length);
        else
            repaired.append("\xef\xbf\xbd"); // U+FFFD
        at += length > 0 ? length : 1;
    }
    if (repaired.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {};
    return juce::String::fromUTF8(repaired.data(), static_cast<int>(repaired.size()));
}

std::unique_ptr<juce::XmlElement> parseXml(const juce::String& text)
{
    if (text.isEmpty() || isRefused(text))
        return nullptr;
    juce::XmlDocument document(text);
    return document.getDocumentElement();
}

juce::String toDocumentText(const juce::XmlElement& document)
{
    if (!hasElementAfterText(document))
        return document.toString(oneLine());
    juce::String text;
    appendOneLine(document, text);
    return text;
}

juce::String numberText(double value)
{
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    if (error != std::errc())
        return "0";
    return juce::String(digits, static_cast<std::size_t>(end - digits));
}

std::optional<double> readNumber(const juce::XmlElement& element, const juce::Identifier& name)
{
    if (!element.hasAttribute(name.toString()))
        return std::nullopt;
    const juce::String text = element.getStringAttribute(name).trim();
    double value = 0.0;
    const auto* first = text.toRawUTF8();
    const auto* last = first + std::strlen(first);
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end == first || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace velmora
