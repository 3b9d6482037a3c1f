#pragma once

#include "ui/skin/skin.h"

#include <juce_graphics/juce_graphics.h>

namespace velmora
{

// The product's skin for the parameter buttons and the text labels: sizes (width, height) and
// rectangles (x, y, width, height) relative to the widget, in logical pixels.

/// The preferred size of a parameter button.
inline juce::Point<int> skinButtonSize()
{
    return {23, 23};
}
/// The part of a button image that is drawn.
inline juce::Rectangle<int> skinButtonImageSource()
{
    return {0, 0, 23, 23};
}
/// Where a button draws its image.
inline juce::Rectangle<int> skinButtonImageBounds()
{
    return {0, 0, 23, 23};
}
inline juce::Rectangle<int> skinButtonCaptionBounds()
{
    return {0, 0, 58, 16};
}
/// Whether the buttons draw their caption over the image: this product's pictures carry none.
inline bool skinDrawButtonCaption()
{
    return false;
}
/// The box that darkens a button in MIDI-learn display.
inline juce::Rectangle<int> skinButtonMidiLearnBox()
{
    return {1, 1, 19, 19};
}
/// Where a button shows its controller number in MIDI-learn display. The negative height
/// leaves the text unclipped below the box, as the drawing of centred text allows.
inline juce::Rectangle<int> skinButtonMidiLearnTextBounds()
{
    return {0, 4, 22, -1};
}
inline juce::Colour skinMidiLearnOverlayColour()
{
    return juce::Colour(0xce000000);
}
inline juce::Colour skinMidiLearnTextColour()
{
    return juce::Colour(0xffffffff);
}
/// JUCE justification flags: left and vertically centred.
inline int skinTextLabelJustification()
{
    return juce::Justification::centredLeft;
}
inline juce::Colour skinTextLabelColour()
{
    return juce::Colour(0xff505050);
}

} // namespace velmora
