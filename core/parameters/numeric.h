#pragma once

#include <juce_graphics/juce_graphics.h>

namespace velmora
{

/// Number helpers shared by the parameter store and the widgets. All are pure and safe on any
/// thread; only `roundToDecimals` allocates (its text).

/// Two parameter values are equal when they differ by less than 1e-6.
bool floatsEqual(float a, float b) noexcept;

/// v rounded half away from zero to `decimals` digits after the point, written with exactly that
/// many digits and a "." whatever the C or C++ locale; a zero result never shows a minus sign.
/// `decimals` is clamped to 0..15.
juce::String roundToDecimals(float v, int decimals);

/// step / count.
float stepToNormalised(int step, int count) noexcept;

/// Whether x selects a step above the first of a control with `steps` as its last step:
/// min(truncate((1 + steps)·x), steps) > 0.
bool selectsStepAboveFirst(int steps, float x) noexcept;

/// v truncated towards zero, saturated to the int range; NaN gives 0.
int truncateToInt(float v) noexcept;

/// A rectangle of the source's proportions fitted into the target and centred on it. With
/// ratio = source height / source width: when ratio > 1, width = target width / ratio and
/// height = target height; otherwise width = target width and height = target height · ratio.
juce::Rectangle<float> fitRectangle(juce::Rectangle<float> source, juce::Rectangle<float> target);

} // namespace velmora
