/*
 * Converts both ways between a filter parameter's position and its text in Hz or kHz, along one
 * exponential curve. frequencyText goes from position to pitch to Hz; parseFrequency undoes those
 * steps with a logarithm and works with the same end points. Both use character conversions that
 * ignore the locale.
 */
#include "core/process/frequency_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace velmora
{

namespace
{

// The curve's pitch p runs from kLowest (20 Hz) to kHighest (22 kHz); f = 440 * 2^(p * kOctaves
// - kOffset).
constexpr double kLowest = -0.7580184285;
constexpr double kHighest = 1.136348036;
constexpr double kSpan = 1.8943664645;
constexpr double kOctaves = 5.3333333333;
constexpr double kParseOctaves = 5.333333333333333;
constexpr double kOffset = 0.4166666666666667;

juce::String withDecimals(double value, const char* unit)
{
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return juce::String(text, static_cast<std::size_t>(written.ptr - text)) + unit;
}

/// The leading decimal number of `text` after white space, or 0 when there is none.
double leadingNumber(const juce::String& text)
{
    const std::string s = text.trimStart().toStdString();
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over first.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    if (std::from_chars(begin, end, value, std::chars_format::general).ec != std::errc{})
        return 0.0;
    return value;
}

} // namespace

juce::String frequencyText(float displayValue)
{
    if (!std::isfinite(displayValue))
        return {};
    const float p =
        static_cast<float>(static_cast<double>(displayValue / 100.0f) * kSpan + kLowest);
    const double hz = 440.0 * std::exp2(static_cast<double>(p) * kOctaves - kOffset);
    return hz < 1000.0 ? withDecimals(hz, "Hz") : withDecimals(hz / 1000.0, "kHz");
}

float parseFrequency(const juce::String& text)
{
    double hz = leadingNumber(text);
    if (text.containsAnyOf("kK"))
        hz *= 1000.0;
    // from_chars also reads "nan", which clamp would let through, so it is caught first; "inf"
    // ends at 22000.
    hz = std::isnan(hz) ? 20.0 : std::clamp(hz, 20.0, 22000.0);
    // "1k" gives 1000 Hz, p = 0.3002 and n = 1.0582 / 1.8944, about 0.559.
    const double p = (std::log2(hz / 440.0) + kOffset) / kParseOctaves;
    const float n =
        p < kLowest ? 0.0f : static_cast<float>((std::min(p, kHighest) - kLowest) / kSpan);
    return std::clamp(n, 0.0f, 1.0f);
}

} // namespace velmora
