#include "norl/module/norl_module_add.h"

namespace norl
{

struct Addition
{
    static constexpr bool kCReplacesA = false;
    static constexpr bool kGuardAlways = false;

    static bool silent(OperandWiring wiring, bool aSilent, bool bSilent, bool cZero)
    {
        return aSilent && (wiring == OperandWiring::bothInputs ? bSilent : cZero);
    }

    static float of(float a, float b) { return a + b; }

    // A silent operand reads as 0, which adds exactly: no separate copy path.
    template <typename A, typename B>
    static void frames(float* __restrict out, A a, B b, int n, OperandWiring)
    {
        for (int i = 0; i < n; ++i)
            out[i] = a[i] + b[i];
    }
};

template class BinaryOperator<Addition>;

} // namespace norl
