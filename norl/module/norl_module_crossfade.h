#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

/// mix = a + (b - a) * t with t = x + offset limited to [0, 1]: 0 gives a,
/// 1 gives b. The offset (event 12, 0.5 at creation) lets an unconnected
/// position input mean the midpoint. The output is silent when a and b
/// both are, and otherwise written frame by frame (never constant).
class UGLinearCrossfade final : public Module
{
public:
    UGLinearCrossfade() : Module(3, 1) { setRendersWholeSubBlocks(); }

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;

private:
    /// From the start of the sub-block, or frame by frame from the cursors.
    template <bool FromStart> void renderFrames(int frames);

    float offset_ = 0.5f;
};

} // namespace norl
