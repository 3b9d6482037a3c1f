/*
 * Recolours a fresh copy of a held SVG drawable, so the holder's own drawable keeps its colours
 * for later callers.
 */
#include "ui/resources/recoloured_icon.h"

#include "ui/resources/drawable_finder.h"

#include <stdexcept>

namespace velmora
{

std::unique_ptr<juce::Drawable> loadRecolouredIcon(SvgResourceHolder& holder,
                                                   const juce::String& path, juce::Colour colour)
{
    std::unique_ptr<juce::Drawable> copy = holder.createCopy(path);
    drawablefinder::FillGroupAction fill(colour);
    // A null copy is harmless here because `findNamed` accepts null. The result is ignored, as an
    // icon without the element is returned unchanged.
    drawablefinder::applyToNamed(copy.get(), "icon", fill);
    return copy;
}

std::unique_ptr<juce::Drawable> loadRecolouredIcon(const juce::String& path, juce::Colour colour)
{
    SvgResourceHolder* holder = SvgResourceHolder::getInstance();
    if (holder == nullptr) // asked for while it is being made
        throw std::runtime_error("Could not find file " + path.toStdString());
    return loadRecolouredIcon(*holder, path, colour);
}

} // namespace velmora
