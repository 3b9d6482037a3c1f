#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

class Tuner;

/// A phase in [0, 1) running at the frequency that the stream's tuner gives
/// for the normalised pitch on input 0, restarted by input 1: whenever the
/// sync signal falls, the phase takes the sync value (wrapped into [0, 1)),
/// so a rising sync such as another phasor's phase restarts this one at the
/// other's wrap. Output 0 is the phase of each frame before that frame's
/// advance, output 1 the increment in cycles per frame, at most 0.5.
///
/// The tuner is taken at every host block; a new one applies from the next
/// block on. The phase starts, and restarts on reset, at 0.5.
class UGPhasorTuned final : public Module
{
public:
    UGPhasorTuned() : Module(2, 2)
    {
        setBeginBlockFlag();
        setSampleRateFlag();
    }

    void bindPorts() override;
    void beginBlock() override;
    void setSampleRate(float rate) override;
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;
    void reset() override { state_.phase = 0.5f; }

    /// What a frame changes, kept in locals while a sub-block renders.
    struct State
    {
        float phase = 0.5f;
        float increment = 0.0f;
        float pitch = -100.0f; ///< the pitch the increment is for; sentinel -100
        float sync = 0.0f;     ///< the previous sync value
    };

private:
    State state_;
    const Tuner* tuner_ = nullptr;
    float secondsPerFrame_ = 0.0f;
    bool pitchCheckDue_ = false; ///< frame by frame: a constant pitch is still to be read
};

} // namespace norl
