#pragma once

#include "norl/module/norl_module.h"

#include <cstdint>

namespace norl
{

/// Clamps its input to [lower, upper]: lower where x <= lower or x is not a
/// number, else min(x, upper). Silent when the input is silent and 0 lies
/// within the bounds.
class UGBounds final : public Module
{
public:
    /// Event codes (float value).
    static constexpr std::int32_t kSetUpper = 20;
    static constexpr std::int32_t kSetLower = 21;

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
