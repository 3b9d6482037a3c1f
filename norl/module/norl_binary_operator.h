#pragma once

#include "norl/module/norl_module.h"
#include "norl/module/norl_readers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace norl
{

/// Where the constant operand c (event 12) enters a two-input operator in
/// this sub-block.
enum class OperandWiring : std::uint8_t
{
    bothInputs, ///< a and b are both inputs
    cForA,      ///< input a is unconnected: c takes its place
    cForB,      ///< input b is unconnected: c takes its place
};

/// The body shared by the two-input operators: the choice of wiring, output
/// state and routine, and rendering through readers, so that one kernel per
/// operation serves every input state. An Operation provides:
///
///     static constexpr bool kCReplacesA;   // c may stand in for input a too
///     static constexpr bool kGuardAlways;  // one frame adds 1e-8 even when
///                                          // silent or constant
///     static bool silent(OperandWiring, bool aSilent, bool bSilent, bool cZero);
///     static float of(float a, float b);   // the constant result
///     template <typename A, typename B>    // the per-frame routine
///     static void frames(float* __restrict out, A a, B b, int n, OperandWiring);
///
/// `cZero` is |c| <= 1e-6. An operand that c replaces counts as constant.
template <typename Operation> class BinaryOperator : public Module
{
public:
    BinaryOperator() : Module(2, 1) { setRendersWholeSubBlocks(); }

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;

private:
    /// Calls `use(a, b)` with the operands in use: inputs (read from the start of the
    /// sub-block when `fromStart`), or c in place of one.
    template <bool FromStart, typename Use> void withOperands(Use&& use);

    float c_ = 0.0f;
    OperandWiring wiring_ = OperandWiring::bothInputs;
};

/// Copies a reader's frames; a constant reader fills.
template <typename Reader> void copyFromReader(float* __restrict out, Reader in, int frames)
{
    if constexpr (Reader::varying)
        std::copy_n(in.data, frames, out);
    else
        std::fill_n(out, frames, in.value);
}

template <typename Operation> void BinaryOperator<Operation>::handleEvent(const Event& event)
{
    if (event.type == kValue)
        c_ = event.floatValue;
}

template <typename Operation>
template <bool FromStart, typename Use>
void BinaryOperator<Operation>::withOperands(Use&& use)
{
    switch (wiring_)
    {
    case OperandWiring::bothInputs:
        use(readFrom<FromStart>(input(0)), readFrom<FromStart>(input(1)));
        break;
    case OperandWiring::cForA:
        use(c_, readFrom<FromStart>(input(1)));
        break;
    case OperandWiring::cForB:
        use(readFrom<FromStart>(input(0)), c_);
        break;
    }
}

template <typename Operation> bool BinaryOperator<Operation>::configure()
{
    const InputPort& a = input(0);
    const InputPort& b = input(1);
    OutputPort& out = output(0);
    // With both inputs unconnected, c stands in for a where it may.
    if (Operation::kCReplacesA && !a.isConnected())
        wiring_ = OperandWiring::cForA;
    else if (!b.isConnected())
        wiring_ = OperandWiring::cForB;
    else
        wiring_ = OperandWiring::bothInputs;

    const bool aUsed = wiring_ != OperandWiring::cForA;
    const bool bUsed = wiring_ != OperandWiring::cForB;
    const bool cZero = std::fabs(c_) <= kEventEpsilon;
    keepConfiguration();
    if (Operation::silent(wiring_, a.isSilent(), b.isSilent(), cZero))
    {
        out.markSilent();
        keepOutputs();
    }
    else if ((!aUsed || a.isConstant()) && (!bUsed || b.isConstant()))
        out.markConstant();
    else if ((aUsed && a.isVarying()) || (bUsed && b.isVarying()))
        out.markVarying();
    return true;
}

template <typename Operation> [[gnu::flatten]] void BinaryOperator<Operation>::render(int frames)
{
    OutputPort& out = output(0);
    if (out.isSilent())
        return;
    if (out.isConstant())
    {
        withOperands<true>(
            [&](auto&& a, auto&& b)
            {
                withReaders(1, a, b,
                            [&](auto ra, auto rb)
                            { out.writeFromStart(Operation::of(ra[0], rb[0])); });
            });
        return;
    }
    float* __restrict result = out.takeFromStart(frames);
    withOperands<true>(
        [&](auto&& a, auto&& b)
        {
            withReaders(frames, a, b,
                        [&](auto ra, auto rb)
                        { Operation::frames(result, ra, rb, frames, wiring_); });
        });
}

/// Frame by frame (inside a cycle) a varying output gets the per-frame
/// result plus 1e-8; a silent one 0 and a constant one its value, unless the
/// operation adds 1e-8 to its result in every state.
template <typename Operation> void BinaryOperator<Operation>::renderOneFrame()
{
    OutputPort& out = output(0);
    if (out.isSilent() && !Operation::kGuardAlways)
    {
        out.write(0.0f);
        return;
    }
    const bool perFrame = !out.isSilent() && !out.isConstant();
    withOperands<false>(
        [&](auto&& a, auto&& b)
        {
            withReaders(1, a, b,
                        [&](auto ra, auto rb)
                        {
                            float v = Operation::of(ra[0], rb[0]);
                            if (perFrame)
                                Operation::frames(&v, ra, rb, 1, wiring_);
                            out.write(perFrame || Operation::kGuardAlways ? v + kDenormalGuard : v);
                        });
        });
}

} // namespace norl
