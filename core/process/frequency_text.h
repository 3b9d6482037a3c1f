#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

// The texts of the filter parameters: their display range 0..100 read as a frequency on a
// curve from 20 Hz to 22 kHz. Numbers are written and read with "." whatever the locale.

/// "20.00Hz" at 0, "663.32Hz" at 50, "22.00kHz" at 100: two decimals, in kHz from 1000 Hz on.
/// Empty for a value that is not a finite number.
juce::String frequencyText(float displayValue);

/// The normalised value 0..1 of a typed frequency: its leading number in Hz, times 1000 when
/// the text holds a "k" anywhere, clamped to 20 Hz .. 22 kHz. A text without a number reads as
/// 20 Hz.
float parseFrequency(const juce::String& text);

} // namespace velmora
