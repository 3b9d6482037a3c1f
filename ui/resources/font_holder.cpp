#include "ui/resources/font_holder.h"

#include <exception>

namespace velmora
{

JUCE_IMPLEMENT_SINGLETON(FontHolder)

FontHolder::FontHolder() : FontHolder(sharedResourceLookup()) {}

FontHolder::FontHolder(ResourceLookup lookup) : lookup_(std::move(lookup)) {}

FontHolder::~FontHolder()
{
    clearSingletonInstance();
}

juce::Font FontHolder::getLight()
{
    return fontOn(light_, "plugin/Font-Light.ttf");
}

juce::Font FontHolder::getRegular()
{
    return fontOn(regular_, "plugin/Font-Regular.ttf");
}

juce::Font FontHolder::getSemibold()
{
    return fontOn(semibold_, "plugin/Font-Semibold.ttf");
}

juce::Font FontHolder::fontOn(juce::Typeface::Ptr& face, const char* path)
{
    const juce::ScopedLock lock(lock_);
    if (face == nullptr)
    {
        const ResourceData data = lookup_(path);
        // JUCE keeps its own copy of the bytes.
        face = juce::Typeface::createSystemTypefaceFor(data.data, data.size);
    }
    return juce::Font(face).withHeight(kHeight);
}

juce::Font sharedFontOrDefault(juce::Font (FontHolder::*face)())
{
    try
    {
        return (FontHolder::getInstance()->*face)();
    }
    catch (const std::exception&)
    {
        return juce::Font(FontHolder::kHeight);
    }
}

} // namespace velmora
