#include "norl/module/norl_module_divide.h"

namespace norl
{

struct Division
{
    static constexpr bool kCReplacesA = true;
    static constexpr bool kGuardAlways = false;

    // c as the dividend does not make the output silent, however small.
    static bool silent(OperandWiring wiring, bool aSilent, bool bSilent, bool cZero)
    {
        switch (wiring)
        {
        case OperandWiring::bothInputs:
            return aSilent || bSilent;
        case OperandWiring::cForA:
            return bSilent;
        case OperandWiring::cForB:
            return aSilent || cZero;
        }
        return false;
    }

    /// A divisor that is a number within 1e-6 of 0 gives 0; the division
    /// itself never sees it.
    static float of(float a, float b)
    {
        const bool zero = std::fabs(b) <= kEventEpsilon;
        return zero ? 0.0f : a / (zero ? 1.0f : b);
    }

    template <typename A, typename B>
    static void frames(float* __restrict out, A a, B b, int n, OperandWiring)
    {
        for (int i = 0; i < n; ++i)
            out[i] = of(a[i], b[i]);
    }
};

template class BinaryOperator<Division>;

} // namespace norl
