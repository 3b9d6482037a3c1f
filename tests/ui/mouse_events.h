#pragma once

// Mouse events as JUCE hands them to a component, for calling its mouse handlers directly.

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::test
{

/// An event of the main mouse at `at` on `target` (in its coordinates), whose button went down
/// at `pressedAt`.
inline juce::MouseEvent mouseEvent(juce::Component& target, juce::Point<float> at,
                                   juce::Point<float> pressedAt,
                                   juce::ModifierKeys mods = juce::ModifierKeys())
{
    const juce::Time now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            at,
            mods,
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation,
            juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY,
            &target,
            &target,
            now,
            pressedAt,
            now,
            1,
            at != pressedAt};
}

inline juce::MouseWheelDetails wheelDetails(float deltaX, float deltaY)
{
    juce::MouseWheelDetails details{};
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    return details;
}

} // namespace velmora::test
