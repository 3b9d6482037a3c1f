#include "norl/module/norl_module_wrap.h"

#include "norl/module/norl_readers.h"

#include <cmath>
#include <cstdint>

namespace norl
{

namespace
{

/// Quotients in [-2^31, 2^31) truncate into an int32.
constexpr float kQuotientLow = -2147483648.0f;
constexpr float kQuotientHigh = 2147483648.0f;

inline bool quotientFits(float ratio) noexcept
{
    return ratio >= kQuotientLow && ratio < kQuotientHigh; // false for NaN
}

/// The rule, for a quotient that fits an int32: q = trunc(x / m); x - m q
/// when m x >= 0, else x - q m + m. m must not be 0. Any other quotient is
/// taken as 0 here and `fits` cleared, for wrapExactly to mend.
inline float wrapByQuotient(float x, float m, int& fits) noexcept
{
    const float ratio = x / m;
    const bool inRange = quotientFits(ratio);
    fits &= inRange ? 1 : 0;
    const auto q = static_cast<float>(static_cast<std::int32_t>(inRange ? ratio : 0.0f));
    return m * x >= 0.0f ? x - m * q : x - q * m + m;
}

/// For a quotient too large for an int32, or not a number: the exact
/// remainder, placed as the rule places it. Not a number when x is infinite
/// or either operand is not a number.
inline float wrapExactly(float x, float m) noexcept
{
    const float r = std::fmod(x, m);
    return m * x >= 0.0f ? r : r + m;
}

inline float wrap(float x, float m) noexcept
{
    if (m == 0.0f)
        return x;
    int fits = 1;
    const float y = wrapByQuotient(x, m, fits);
    return fits != 0 ? y : wrapExactly(x, m);
}

} // namespace

void UGWrap::handleEvent(const Event& event)
{
    if (event.type == kValue)
        modulus_ = event.floatValue;
}

bool UGWrap::configure()
{
    const InputPort& in = input(0);
    OutputPort& out = output(0);
    out.markLike(in);
    return true;
}

void UGWrap::render(int frames)
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    if (out.isConstant())
        frames = 1;
    float* __restrict to = out.take(frames);
    const float m = modulus_;
    withReaders(frames, input(0),
                [&](auto x)
                {
                    if (m == 0.0f)
                    {
                        for (int i = 0; i < frames; ++i)
                            to[i] = x[i];
                        return;
                    }
                    // A pass free of calls and branches, then the rare frames
                    // whose quotient does not fit an int32.
                    int allFit = 1;
                    for (int i = 0; i < frames; ++i)
                        to[i] = wrapByQuotient(x[i], m, allFit);
                    if (allFit == 0)
                        for (int i = 0; i < frames; ++i)
                            if (!quotientFits(x[i] / m))
                                to[i] = wrapExactly(x[i], m);
                });
}

void UGWrap::renderOneFrame()
{
    OutputPort& out = output(0);
    if (out.isSilent())
        out.skip();
    else
        out.write(wrap(input(0).next(), modulus_));
}

} // namespace norl
