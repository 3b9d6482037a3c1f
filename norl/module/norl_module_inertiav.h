#pragma once

#include "norl/module/norl_module.h"

#include <cstdint>

namespace norl
{

/// A value that moves linearly to its target (event 12) over the rise time
/// (event 13, ms) when going up and the fall time (event 14, ms) when going
/// down; both are 1 ms by default. It jumps to the target on its first render
/// and, while jump-on-reset (event 26) is set, on the first render after a
/// reset. Event 24 picks how a time is read: 0, the time of the whole ramp;
/// any other value, the time per unit of change.
///
/// Output 0 is constant while holding (silent when the value is within 1e-6
/// of 0) and written frame by frame during a ramp.
class UGInertiaV final : public Module
{
public:
    UGInertiaV() : Module(0, 1) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    void reset() override { resetPending_ = true; }

private:
    enum class State : std::int32_t
    {
        holding = 1,
        rising = 2,
        falling = 3,
    };

    /// Starts a ramp from the current value to the target.
    void aim() noexcept;
    bool jumpsNow() const noexcept { return resetPending_ && (jumpOnReset_ || firstRender_); }

    float riseTime_ = 1.0f; ///< ms
    float fallTime_ = 1.0f; ///< ms
    float target_ = 0.0f;
    std::int32_t incrementMode_ = 0;
    /// Target minus value when the ramp was set; fixes its increment.
    float delta_ = 0.0f;
    float increment_ = 0.0f; ///< per frame
    State state_ = State::holding;
    float current_ = 0.0f;
    bool resetPending_ = true;
    bool jumpOnReset_ = true;
    bool firstRender_ = true;
};

} // namespace norl
