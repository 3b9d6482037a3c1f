#pragma once

#include "norl/module/norl_module.h"

#include <cstdint>

namespace norl
{

/// Passes input 0 while the gate (event 7) is on and fades it linearly to 0
/// over the fade time (event 11, ms; 15 by default) after the gate goes off.
/// A gate on that finds the gain below 1 (a fade cut short, or one that ended
/// without the reset that switching the voice off brings) raises it again at
/// the same speed, and a later gate off fades from the gain reached: no gate
/// makes the level jump. With the voice-finishing flag (event 6) the fade
/// marks its voice releasing when it starts and releases the voice when it
/// ends.
///
/// Output 0 is silent while closed and written frame by frame otherwise.
class UGFadeOut final : public Module
{
public:
    UGFadeOut() : Module(1, 1) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    /// The gain returns to 1; the state is kept.
    void reset() override { gain_ = 1.0f; }

private:
    enum class State : std::int32_t
    {
        closed = 0,
        open = 1,
        fadingOut = 2,
    };

    float time_ = 15.0f; ///< ms
    float step_ = 0.0f;  ///< gain change per frame
    State state_ = State::closed;
    /// The state seen at the last configure, or the one a gate interrupted.
    State previous_ = State::closed;
    float gain_ = 1.0f;
};

} // namespace norl
