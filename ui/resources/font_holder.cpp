#include "ui/resources/font_holder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

namespace velmora
{

namespace
{

/// Whether FreeType opens the bytes as a face with a character map and a usable height. JUCE's
/// typeface reads through a null pointer when FreeType cannot open the data or the face has no
/// Unicode map and no map at all, and divides by the face's height, so no other data may reach
/// it.
bool opensAsFace(const ResourceData& data)
{
    if (data.data == nullptr ||
        data.size > static_cast<std::size_t>(std::numeric_limits<FT_Long>::max()))
        return false;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    bool usable =
        FT_New_Memory_Face(library, data.data, static_cast<FT_Long>(data.size), 0, &face) == 0;
    if (usable)
    {
        usable = (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0 || face->num_charmaps > 0) &&
                 face->ascender > face->descender;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return usable;
}

} // namespace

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
        if (!opensAsFace(data))
            throw std::runtime_error(std::string("Could not read font ") + path);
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
