/*
 * Supplies the rules for a difference, namely when it is silent, its formula and its frame loop,
 * and instantiates the shared operator template with them.
 */
#include "norl/module/norl_module_subtract.h"

namespace norl
{

struct Subtraction
{
    static constexpr bool kCReplacesA = true;
    static constexpr bool kGuardAlways = false;

    static bool silent(OperandWiring wiring, bool aSilent, bool bSilent, bool cZero)
    {
        switch (wiring)
        {
        case OperandWiring::bothInputs:
            return aSilent && bSilent;
        case OperandWiring::cForA:
            return bSilent && cZero;
        case OperandWiring::cForB:
            return aSilent && cZero;
        }
        return false;
    }

    static float of(float a, float b) { return a - b; }

    template <typename A, typename B>
    static void frames(float* __restrict out, A a, B b, int n, OperandWiring wiring)
    {
        // A varying reader drops this test at compile time. Otherwise b is one value for the whole
        // run, so a single check can replace the loop with a copy.
        if constexpr (!B::varying)
            if (wiring == OperandWiring::cForB && std::fabs(b.value) <= kEventEpsilon)
                return copyFromReader(out, a, n);
        for (int i = 0; i < n; ++i)
            out[i] = a[i] - b[i];
    }
};

template class BinaryOperator<Subtraction>;

} // namespace norl
