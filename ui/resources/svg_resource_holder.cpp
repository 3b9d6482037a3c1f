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

/// Whether JUCE may turn the document into drawables: JUCE keeps each drawable's bounds in
/// integers, and overflows them for coordinates, scales or view boxes beyond what icons use;
/// it copies a "use" element's target once per use, without end; and it hands "image" data to
/// its picture readers, which crash on damaged pictures. So: nested documents, "use" and
/// "image" elements, transforms other than translations and view boxes smaller than one unit
/// are refused, and every number must lie within `kMaxSvgNumber`.
bool isDrawableSafely(const juce::XmlElement& element, bool root)
{
    if (element.isTextElement())
        return numbersBounded(element.getText());
    if ((!root && element.hasTagNameIgnoringNamespace("svg")) ||
        element.hasTagNameIgnoringNamespace("use") || element.hasTagNameIgnoringNamespace("image"))
        return false;
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const juce::String name = element.getAttributeName(i);
        const juce::String value = element.getAttributeValue(i);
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
        if (!numbersBounded(value))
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
