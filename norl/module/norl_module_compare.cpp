/*
 * Turns the mode into a function object before the frame loop starts, so each pairing of test and
 * readers gets a loop of its own with no branch on the mode inside. configure marks whether the
 * result is constant, and render then computes one frame instead of the whole sub-block.
 */
#include "norl/module/norl_module_compare.h"

#include "norl/module/norl_readers.h"

#include <cmath>

namespace norl
{
namespace
{

/// Calls `use` with the test of `mode` as a function object.
template <typename Use> void withTest(std::int32_t mode, Use&& use)
{
    switch (mode)
    {
    case 1:
        // Negated so that a difference that is not a number counts as unequal. Two equal
        // infinities are such a case: their difference is not a number, so this test gives 1 and
        // mode 0 gives 0.
        return use([](float a, float b) { return !(std::fabs(a - b) <= kEventEpsilon); });
    case 2:
        return use([](float a, float b) { return a < b; });
    case 3:
        return use([](float a, float b) { return a > b; });
    case 4:
        return use([](float a, float b) { return a <= b; });
    case 5:
        return use([](float a, float b) { return a >= b; });
    default:
        return use([](float a, float b) { return std::fabs(a - b) <= kEventEpsilon; });
    }
}

} // namespace

void UGCompare::handleEvent(const Event& event)
{
    if (event.type == kValue)
        c_ = event.floatValue;
    else if (event.type == kCompareMode)
        mode_ = event.intValue;
}

bool UGCompare::configure()
{
    const InputPort& a = input(0);
    const InputPort& b = input(1);
    OutputPort& out = output(0);
    // An unconnected b must not influence the marks, because render then reads c_ in its place.
    const bool bUsed = b.isConnected();
    if (a.isConstant() && (!bUsed || b.isConstant()))
        out.markConstant();
    else if (a.isVarying() || (bUsed && b.isVarying()))
        out.markVarying();
    return true;
}

void UGCompare::render(int frames)
{
    OutputPort& out = output(0);
    if (out.isConstant())
        frames = 1;
    float* __restrict result = out.take(frames);
    auto kernel = [&](auto ra, auto rb)
    {
        withTest(mode_,
                 [&](auto test)
                 {
                     for (int i = 0; i < frames; ++i)
                         result[i] = test(ra[i], rb[i]) ? 1.0f : 0.0f;
                 });
    };
    if (input(1).isConnected())
        withReaders(frames, input(0), input(1), kernel);
    else
        withReaders(frames, input(0), c_, kernel);
}

} // namespace norl
