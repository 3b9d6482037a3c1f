#include "ui/resources/svg_resource_holder.h"

#include "base/xml/xml_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace velmora
{

namespace
{

/// Whether every number in the text lies within `kMaxSvgNumber` of zero. Colours ("#a0e1ff")
/// are skipped whole.
bool numbersBounded(const juce::String& text)
{
    const std::string bytes = text.toStdString();
    for (std::size_t at = 0; at < bytes.size();)
    {
        const char c = bytes[at];
        if (c == '#')
        {
            for (++at; at < bytes.size() && std::isalnum(static_cast<unsigned char>(bytes[at]));)
                ++at;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.')
        {
            ++at;
            continue;
        }
        // Read as JUCE's parser reads it, whatever the process's locale; a number too large
        // for a double is beyond the bound too.
        double value = 0.0;
        const char* first = bytes.data() + at;
        const auto [end, error] = std::from_chars(first, bytes.data() + bytes.size(), value);
        if (error == std::errc::result_out_of_range ||
            (error == std::errc() && (!std::isfinite(value) || std::abs(value) > kMaxSvgNumber)))
            return false;
        at += end > first ? static_cast<std::size_t>(end - first) : 1;
    }
    return true;
}

/// Reads one number of path data at `at`, past separators; false when none stands there.
bool readPathNumber(const std::string& text, std::size_t& at)
{
    while (at < text.size() &&
           (std::isspace(static_cast<unsigned char>(text[at])) != 0 || text[at] == ','))
        ++at;
    std::size_t end = at;
    if (end < text.size() && (text[end] == '-' || text[end] == '+'))
        ++end;
    const std::size_t digitsFrom = end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0)
        ++end;
    if (end < text.size() && text[end] == '.')
        ++end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0)
        ++end;
    if (end == digitsFrom || (end == digitsFrom + 1 && text[digitsFrom] == '.'))
        return false;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E'))
    {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+'))
            ++exponent;
        const std::size_t exponentDigits = exponent;
        while (exponent < text.size() &&
               std::isdigit(static_cast<unsigned char>(text[exponent])) != 0)
            ++exponent;
        if (exponent == exponentDigits)
            return false;
        end = exponent;
    }
    at = end;
    return true;
}

/// Whether the text is path data as the SVG grammar has it: a move first, then commands each
/// followed by whole groups of its numbers (two for M, L and T, one for H and V, six for C,
/// four for S and Q, seven for A, none for Z). JUCE's path reader steps past the end of the text
/// on some data outside the grammar, such as an "H" or "V" without its number at the end.
bool isPathData(const juce::String& data)
{
    const std::string text = data.toStdString();
    std::size_t at = 0;
    bool first = true;
    for (;;)
    {
        while (at < text.size() &&
               (std::isspace(static_cast<unsigned char>(text[at])) != 0 || text[at] == ','))
            ++at;
        if (at == text.size())
            return !first;
        const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
        if (first && command != 'M')
            return false;
        first = false;
        ++at;
        std::size_t group = 0;
        switch (command)
        {
        case 'Z':
            group = 0;
            break;
        case 'H':
        case 'V':
            group = 1;
            break;
        case 'M':
        case 'L':
        case 'T':
            group = 2;
            break;
        case 'S':
        case 'Q':
            group = 4;
            break;
        case 'C':
            group = 6;
            break;
        case 'A':
            group = 7;
            break;
        default:
            return false;
        }
        if (group == 0)
            continue;
        std::size_t numbers = 0;
        for (std::size_t next = at; readPathNumber(text, next); at = next)
            ++numbers;
        if (numbers == 0 || numbers % group != 0)
            return false;
    }
}

/// Whether JUCE may turn the document into drawables: JUCE keeps each drawable's bounds in
/// integers, and overflows them for coordinates, scales or view boxes beyond what icons use;
/// it copies a "use" element's target once per use, without end; it hands "image" data to its
/// picture readers, which crash on damaged pictures; and its path reader needs well-formed path
/// data. So: nested documents, "use" and "image" elements, transforms other than translations,
/// view boxes smaller than one unit and path data outside the grammar are refused, and every
/// number must lie within `kMaxSvgNumber`.
bool isDrawableSafely(const juce::XmlElement& element, bool root)
{
    if (element.isTextElement())
        return numbersBounded(element.getText());
    if ((!root && element.hasTagNameIgnoringNamespace("svg")) ||
        element.hasTagNameIgnoringNamespace("use") || element.hasTagNameIgnoringNamespace("image"))
        return false;
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const juce::String& name = element.getAttributeName(i);
        const juce::String& value = element.getAttributeValue(i);
        if (name.startsWith("xmlns") || name == "id" || name == "class")
            continue;
        if (name.containsIgnoreCase("transform") &&
            value.replace("translate", "")
                .containsAnyOf("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLM"
                               "NOPQRSTUVWXYZ"))
            return false;
        if (name == "viewBox")
        {
            const auto numbers = juce::StringArray::fromTokens(value, " ,", "");
            if (numbers.size() == 4 &&
                (numbers[2].getDoubleValue() < 1.0 || numbers[3].getDoubleValue() < 1.0))
                return false;
        }
        if (!numbersBounded(value) || (name == "d" && !isPathData(value)))
            return false;
    }
    for (const auto* child : element.getChildIterator())
        if (!isDrawableSafely(*child, false))
            return false;
    return true;
}

} // namespace

JUCE_IMPLEMENT_SINGLETON(SvgResourceHolder)

SvgResourceHolder::SvgResourceHolder() : SvgResourceHolder(sharedResourceLookup()) {}

SvgResourceHolder::SvgResourceHolder(ResourceLookup lookup) : ResourceHolder(std::move(lookup)) {}

SvgResourceHolder::~SvgResourceHolder()
{
    clearSingletonInstance();
}

std::unique_ptr<juce::Drawable> SvgResourceHolder::createCopy(const juce::String& path)
{
    const juce::DrawableComposite* drawable = get(path);
    return drawable == nullptr ? nullptr : drawable->createCopy();
}

std::unique_ptr<juce::DrawableComposite> SvgResourceHolder::create(const ResourceData& data)
{
    const auto document = parseXml(textFromBytes(data.data, data.size));
    if (document == nullptr || !document->hasTagNameIgnoringNamespace("svg") ||
        !isDrawableSafely(*document, true))
        return nullptr;
    std::unique_ptr<juce::Drawable> drawable = juce::Drawable::createFromSVG(*document);
    if (dynamic_cast<juce::DrawableComposite*>(drawable.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<juce::DrawableComposite>(
        static_cast<juce::DrawableComposite*>(drawable.release()));
}

} // namespace velmora
