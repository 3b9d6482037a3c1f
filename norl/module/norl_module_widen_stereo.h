#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

/// Narrows or widens a left/right pair by scaling its side signal. With
/// w = width input + width offset (event 12, 0 at creation): w = 1 passes
/// the pair, w = 0 gives mono (L + R) / 2 on both sides, w between blends at
/// unchanged level, and w above 1 widens with the mid gain lowered to
/// 1 / (w + 1), which keeps each output's own input at unity gain.
class UGWidenStereo final : public Module
{
public:
    UGWidenStereo() : Module(3, 2) { setRendersWholeSubBlocks(); }

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;

private:
    /// From the start of the sub-block, or frame by frame from the cursors.
    template <bool FromStart> void renderFrames(int frames);

    float offset_ = 0.0f;
};

} // namespace norl
