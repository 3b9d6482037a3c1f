#include "norl/module/norl_module_multiply.h"

namespace norl
{

struct Multiplication
{
    static constexpr bool kCReplacesA = false;
    // Frame by frame the product plus 1e-8 is written in every output state.
    static constexpr bool kGuardAlways = true;

    static bool silent(OperandWiring wiring, bool aSilent, bool bSilent, bool cZero)
    {
        return aSilent || (wiring == OperandWiring::bothInputs ? bSilent : cZero);
    }

    static float of(float a, float b) { return a * b; }

    static bool isUnity(float gain) { return std::fabs(gain - 1.0f) <= kEventEpsilon; }

    // On the output path: both loops vectorise.
    template <typename A, typename B>
    static void frames(float* __restrict out, A a, B b, int n, OperandWiring)
    {
        if constexpr (!A::varying)
            if (isUnity(a.value))
                return copyFromReader(out, b, n);
        if constexpr (!B::varying)
            if (isUnity(b.value))
                return copyFromReader(out, a, n);
        for (int i = 0; i < n; ++i)
            out[i] = a[i] * b[i];
    }
};

template class BinaryOperator<Multiplication>;

} // namespace norl
