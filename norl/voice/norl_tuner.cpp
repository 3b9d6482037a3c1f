/*
 * Scales a pitch to octaves relative to 440 Hz and raises two to that power with fastExp2;
 * createTuner picks the curve.
 */
#include "norl/voice/norl_tuner.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace norl
{

float fastExp2(float x) noexcept
{
    // Rounding through the mantissa: adding 1.5 * 2^23 leaves the nearest
    // integer to x - 0.5 in the low bits.
    constexpr float kMagic = 12582912.0f;
    // The negated test also catches NaN, and the bound keeps the exponent built below within the
    // normal range.
    if (!(std::fabs(x) < 126.0f))
        return std::isnan(x) ? x : (x > 0.0f ? INFINITY : 0.0f);
    const auto n =
        std::bit_cast<std::int32_t>((x - 0.5f) + kMagic) - std::bit_cast<std::int32_t>(kMagic);
    const float f = x - static_cast<float>(n);
    const float q = ((0.079440236f * f + 0.22449434f) * f + 0.69606566f) * f + 1.0f;
    // Adding n to the exponent field multiplies q by 2^n: x = 3.25 gives n = 3, f = 0.25, q near
    // 1.189, result near 9.51.
    const auto bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(n) << 23) +
                      std::bit_cast<std::int32_t>(q);
    return std::bit_cast<float>(bits);
}

float Tuner_Standard::toHz(float pitch) const noexcept
{
    return fastExp2(pitch * 5.3333335f - 0.41666666f) * 440.0f;
}

float Tuner_Standard_C5::toHz(float pitch) const noexcept
{
    return fastExp2(pitch * 5.3333335f + 0.5833333f) * 440.0f;
}

std::unique_ptr<Tuner> createTuner(int kind)
{
    switch (kind)
    {
    case 0:
        return std::make_unique<Tuner_Standard>();
    case 1:
        return std::make_unique<Tuner_Standard_C5>();
    default:
        return nullptr;
    }
}

} // namespace norl
