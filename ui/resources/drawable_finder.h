#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::drawablefinder
{

/// Something done to a drawable found by name.
class Action
{
public:
    virtual ~Action() = default;
    /// Whether it changed anything.
    virtual bool apply(juce::Drawable* drawable) = 0;
};

/// Fills every shape of a drawable tree with one colour: a shape gets the colour, and any
/// other drawable passes the action to all its children. True when some shape was filled.
class FillGroupAction : public Action
{
public:
    explicit FillGroupAction(juce::Colour colour) : colour_(colour) {}
    bool apply(juce::Drawable* drawable) override;

private:
    juce::Colour colour_;
};

/// The first drawable, depth first and in child order starting with `drawable` itself
/// (which may be null), whose component name is `name` (an SVG element's id); null when
/// there is none.
juce::Drawable* findNamed(juce::Drawable* drawable, const juce::String& name);

/// Applies `action` to the drawable `findNamed` finds; false when it finds none, else what
/// the action returns.
bool applyToNamed(juce::Drawable* drawable, const juce::String& name, Action& action);

} // namespace velmora::drawablefinder
