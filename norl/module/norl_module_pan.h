#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

/// Places a mono signal between two outputs: position 0 is all output 0,
/// 1 all output 1, with the gains 1 - p^2 and 1 - (1 - p)^2 (0.75 each at
/// the centre). The position input plus the offset (event 12, 0.5 at
/// creation) is limited to [0, 1] and followed by a one-pole glide. The
/// glide starts at 0 and is never reset, so a new panner sweeps in from the
/// output-0 side.
class UGPan final : public Module
{
public:
    UGPan() : Module(2, 2) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;

private:
    float offset_ = 0.5f;
    float position_ = 0.0f; ///< the glide, 0 to 1
};

} // namespace norl
