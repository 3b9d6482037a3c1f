#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

/// A one-pole smoother: y += (x - y) * k per frame, k by event 23 (default
/// 0.075, which reaches 1 - 1/e of a step after 12.8 frames). It restarts
/// from 0 after a reset.
///
/// A silent input makes the output silent once y is within 4e-5 of 0; a
/// constant input leaves it unmarked, since y still moves.
class UGSmoother final : public Module
{
public:
    UGSmoother() : Module(1, 1) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;
    void reset() override { y_ = 0.0f; }

private:
    float y_ = 0.0f; ///< also the last output
    float k_ = 0.075f;
};

} // namespace norl
