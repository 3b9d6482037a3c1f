#include "norl/module/norl_module_4add.h"

#include "norl/module/norl_readers.h"

#include <type_traits>

namespace norl
{
namespace
{

template <typename Reader> constexpr bool isVarying = std::remove_cvref_t<Reader>::varying;

/// Adds the frame `i` of the readers whose kind is `Varying` to `sum`, in
/// order. Without a sum to start from (`Started` false) the first such
/// reader starts it, so no zero is ever added.
template <bool Varying, bool Started, typename First, typename... Rest>
float addInOrder(float sum, int i, First first, Rest... rest)
{
    constexpr bool take = isVarying<First> == Varying;
    float next = sum;
    if constexpr (take)
        next = Started ? sum + first[i] : first[i];
    if constexpr (sizeof...(Rest) == 0)
        return next;
    else
        return addInOrder < Varying, Started || take > (next, i, rest...);
}

} // namespace

bool UG4Add::configure()
{
    bool silent = true;
    bool constant = true;
    bool varying = false;
    for (int i = 0; i < 4; ++i)
    {
        const InputPort& in = input(i);
        silent = silent && in.isSilent();
        constant = constant && in.isConstant();
        varying = varying || in.isVarying();
    }
    OutputPort& out = output(0);
    if (silent)
        out.markSilent();
    else if (constant)
        out.markConstant();
    else if (varying)
        out.markVarying();
    return true;
}

void UG4Add::render(int frames)
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    // With every input constant the kernel sums them once and writes one frame.
    if (out.isConstant())
        frames = 1;
    float* __restrict sum = out.take(frames);
    withReaders(frames, input(0), input(1), input(2), input(3),
                [&](auto a, auto b, auto c, auto d)
                {
                    constexpr bool anyConstant =
                        !(isVarying<decltype(a)> && isVarying<decltype(b)> &&
                          isVarying<decltype(c)> && isVarying<decltype(d)>);
                    const float constants = addInOrder<false, false>(0.0f, 0, a, b, c, d);
                    for (int i = 0; i < frames; ++i)
                        sum[i] = addInOrder<true, anyConstant>(constants, i, a, b, c, d);
                });
}

void UG4Add::renderOneFrame()
{
    const float a = input(0).next();
    const float b = input(1).next();
    const float c = input(2).next();
    const float d = input(3).next();
    output(0).write(a + b + c + d + kDenormalGuard);
}

} // namespace norl
