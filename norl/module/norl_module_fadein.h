#pragma once

#include "norl/module/norl_module.h"

#include <cstdint>

namespace norl
{

/// Multiplies input 0 by a gain that rises linearly from 0 to 1 over the
/// fade time (event 8, ms; 15 by default) after a true trigger (event 7).
/// Output 0 is silent until the first trigger, then written frame by frame;
/// once open it copies the input.
class UGFadeIn final : public Module
{
public:
    UGFadeIn() : Module(1, 1) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    /// The gain returns to 0; the state is kept.
    void reset() override { gain_ = 0.0f; }

private:
    enum class State : std::int32_t
    {
        closed = 0,
        fadingIn = 1,
        open = 2,
    };

    float time_ = 15.0f; ///< ms
    float step_ = 0.0f;  ///< gain change per frame
    State state_ = State::closed;
    float gain_ = 0.0f;
};

} // namespace norl
