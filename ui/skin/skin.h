#pragma once

#include <juce_graphics/juce_graphics.h>

// The product's skin: the sizes, rectangles and colours that the kit's generic widgets read
// while they skin themselves. Sizes are (width, height) and rectangles (x, y, width, height) in
// logical pixels relative to the widget.

namespace velmora
{

/// The rotary's preferred size.
inline juce::Point<int> skinRotarySize()
{
    return {48, 69};
}
/// Where the knob picture sits inside the rotary.
inline juce::Point<int> skinRotaryKnobOrigin()
{
    return {0, 0};
}
/// One frame of the knob strip, in the picture's own pixels.
inline juce::Point<int> skinRotaryFrameSize()
{
    return {96, 96};
}
/// The size the knob is drawn at.
inline juce::Point<int> skinRotaryKnobSize()
{
    return {48, 48};
}
inline juce::Rectangle<int> skinRotaryLabelBounds()
{
    return {0, 55, 48, 14};
}
/// The value text, or the MIDI controller number while MIDI learn is shown.
inline juce::Rectangle<int> skinRotaryValueBounds()
{
    return {0, 44, 48, 13};
}
/// The rotary's label and the buttons' captions.
inline juce::Colour skinCaptionColour()
{
    return juce::Colour(0xff505050);
}
inline juce::Colour skinRotaryValueColour()
{
    return juce::Colour(0xff505050);
}
inline juce::Point<int> skinVUMeterSize()
{
    return {9, 58};
}

} // namespace velmora
