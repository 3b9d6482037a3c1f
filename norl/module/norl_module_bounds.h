#pragma once

#include "norl/module/norl_module.h"

#include <cstdint>

namespace norl
{

/// Clamps its input to [lower, upper]: lower where x <= lower or x is not a
/// number, else min(x, upper). Silent when the input is silent and 0 lies
/// within the bounds. Events kUpperBound and kLowerBound set the bounds.
class UGBounds final : public Module
{
public:
    UGBounds() : Module(1, 1) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;

private:
    float upper_ = 1.0f;
    float lower_ = -1.0f;
};

} // namespace norl
