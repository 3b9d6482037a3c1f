#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

/// Holds input 0 (the signal) from the frame on which input 1 (the trigger)
/// crosses the threshold (event 12, default 0) upwards: the previous trigger
/// frame is at or below it and the current one above it.
///
/// A constant trigger freezes the output at the held value for the whole
/// sub-block: no crossing is looked for and the previous trigger frame is
/// kept. The held value is forgotten when the chain is switched off, not on
/// a reset.
class UGSampleAndHold final : public Module
{
public:
    UGSampleAndHold() : Module(2, 1) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;
    void onDeactivate() override;

private:
    float held_ = 0.0f;
    float previousTrigger_ = 0.0f;
    float threshold_ = 0.0f;
};

} // namespace norl
