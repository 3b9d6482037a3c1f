#pragma once

#include "norl/module/norl_module.h"

#include <array>

namespace norl
{

/// Sums up to 32 signals. Silent inputs are left out and constant ones read
/// with stride 0; the sum runs in port order, so the result is the same
/// whatever the states.
class UGMixer final : public Module
{
public:
    static constexpr int kInputs = 32;

    UGMixer() : Module(kInputs, 1) { setRendersWholeSubBlocks(); }

    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;

private:
    /// From the start of the sub-block, or frame by frame from the cursors.
    template <bool FromStart> void renderFrames(int frames);

    /// The inputs that are not silent, in port order.
    std::array<InputPort*, kInputs> entries_{};
    int count_ = 0;
    bool varyingOnly_ = false; ///< no entry is constant
};

} // namespace norl
