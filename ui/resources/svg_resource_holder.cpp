#include "ui/resources/svg_resource_holder.h"

#include "base/xml/xml_text.h"

namespace velmora
{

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
    if (document == nullptr || !document->hasTagNameIgnoringNamespace("svg"))
        return nullptr;
    std::unique_ptr<juce::Drawable> drawable = juce::Drawable::createFromSVG(*document);
    if (dynamic_cast<juce::DrawableComposite*>(drawable.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<juce::DrawableComposite>(
        static_cast<juce::DrawableComposite*>(drawable.release()));
}

} // namespace velmora
