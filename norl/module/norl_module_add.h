#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

/// a + b. With input b unconnected, the constant operand c (event 12)
/// takes its place.
class UG2Add final : public Module
{
public:
    UG2Add() : Module(2, 1) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;

private:
    /// Calls `use(a, b)` with the operands in use: input b, or c in its place.
    template <typename Use> void withOperands(Use&& use);

    float c_ = 0.0f;
};

} // namespace norl
