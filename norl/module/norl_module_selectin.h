#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

/// A two-way switch: input 0 (a) while input 2 (the selector) is below 0.5,
/// else input 1 (b); a selector that is not a number selects b. With b
/// unconnected, the value of event 12 takes its place.
///
/// The output is silent when a and b are (an unconnected b counts as silent
/// only while its value is within 1e-6 of 0), constant when all three
/// inputs are, and varying when a is.
class UGSelectIn final : public Module
{
public:
    UGSelectIn() : Module(3, 1) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;

private:
    /// Calls `use(a, b, selector)` with b or the value in its place.
    template <typename Use> void withOperands(Use&& use);

    float unconnectedB_ = 0.0f;
};

} // namespace norl
