/*
 * Looks for a drawable by component name in a tree and runs an action on the first match, so a
 * named part can be changed without knowing how deep it lies.
 */
#include "ui/resources/drawable_finder.h"

namespace velmora::drawablefinder
{

bool FillGroupAction::apply(juce::Drawable* drawable)
{
    if (drawable == nullptr)
        return false;
    if (auto* shape = dynamic_cast<juce::DrawableShape*>(drawable))
    {
        shape->setFill(colour_);
        return true;
    }
    bool filled = false;
    // The recursive call stands left of `||`, so later siblings are still filled after one
    // succeeds. A child that is no drawable casts to null and counts as unfilled.
    for (juce::Component* child : drawable->getChildren())
        filled = apply(dynamic_cast<juce::Drawable*>(child)) || filled;
    return filled;
}

juce::Drawable* findNamed(juce::Drawable* drawable, const juce::String& name)
{
    if (drawable == nullptr)
        return nullptr;
    if (drawable->getName() == name)
        return drawable;
    for (juce::Component* child : drawable->getChildren())
        if (juce::Drawable* found = findNamed(dynamic_cast<juce::Drawable*>(child), name))
            return found;
    return nullptr;
}

bool applyToNamed(juce::Drawable* drawable, const juce::String& name, Action& action)
{
    juce::Drawable* found = findNamed(drawable, name);
    return found != nullptr && action.apply(found);
}

} // namespace velmora::drawablefinder
