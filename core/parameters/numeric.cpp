/*
 * Offers stateless arithmetic for comparing, rounding, stepping and fitting. Only
 * selectsStepAboveFirst builds on another function here, truncateToInt, which keeps its
 * float-to-int conversion in range.
 */
#include "core/parameters/numeric.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace velmora
{

bool floatsEqual(float a, float b) noexcept
{
    // A comparison with NaN is false, so NaN equals nothing, not even itself.
    return std::abs(a - b) < 1e-6f;
}

juce::String roundToDecimals(float v, int decimals)
{
    constexpr int maxDecimals = 15;
    decimals = std::clamp(decimals, 0, maxDecimals);
    const float scale = std::pow(10.0f, static_cast<float>(decimals));
    const float scaled = v * scale;
    // With one decimal, -1.25 scales to -12.5, and ceil(-13.0) leads to -1.3; floor(x + 0.5) alone
    // would give -1.2.
    float rounded = scaled >= 0.0f ? std::floor(scaled + 0.5f) : std::ceil(scaled - 0.5f);
    rounded /= scale;
    if (rounded == 0.0f)
        rounded = 0.0f; // -0 becomes +0

    // to_chars heeds no locale; fixed with a precision prints as "%.*f" does.
    std::array<char, 64> text{};
    // The longest finite text, a sign, 39 digits, the point and 15 decimals, takes 56 characters
    // and fits.
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), static_cast<double>(rounded),
                      std::chars_format::fixed, decimals);
    if (error != std::errc{})
        return {};
    return juce::String(text.data(), static_cast<size_t>(end - text.data()));
}

float stepToNormalised(int step, int count) noexcept
{
    return static_cast<float>(step) / static_cast<float>(count);
}

bool selectsStepAboveFirst(int steps, float x) noexcept
{
    // With steps = 3, x = 0.25 gives 1 and is selected, while 0.24 gives 0. With steps = 0 the
    // minimum keeps even x = 1 at 0.
    return std::min(truncateToInt(static_cast<float>(1 + steps) * x), steps) > 0;
}

int truncateToInt(float v) noexcept
{
    // NaN fails both limit checks below and would reach the cast, which is undefined for it.
    if (std::isnan(v))
        return 0;
    // 2^31 is exact as a float; every float below it converts without overflow.
    constexpr float limit = 2147483648.0f;
    if (v >= limit)
        return std::numeric_limits<int>::max();
    if (v <= -limit)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

juce::Rectangle<float> fitRectangle(juce::Rectangle<float> source, juce::Rectangle<float> target)
{
    // A 200 x 100 source in a 100 x 100 target at the origin has ratio 0.5 and becomes 100 x 50 at
    // y = 25.
    const float ratio = source.getHeight() / source.getWidth();
    float width = target.getWidth();
    float height = target.getHeight();
    if (ratio > 1.0f)
        width = target.getWidth() / ratio;
    else
        height = target.getHeight() * ratio;
    return {target.getX() + target.getWidth() / 2.0f - width / 2.0f,
            target.getY() + target.getHeight() / 2.0f - height / 2.0f, width, height};
}

} // namespace velmora
