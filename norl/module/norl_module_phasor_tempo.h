#pragma once

#include "norl/module/norl_module.h"

#include <cstdint>

namespace norl
{

/// A phase in [0, 1) locked to the host's tempo and song position. A cycle
/// lasts beats * 4 / division quarter notes (events 16 and 17; the defaults,
/// 1 and 4, give one quarter note). Output 0 is the phase of each frame
/// before that frame's advance, output 1 the increment in cycles per frame
/// (constant, at most 0.5).
///
/// The phase runs freely and is brought to the host position (a resync)
/// when the transport starts and after a change of beats or division, of
/// the sample rate, or a reset. In resync mode 1 (event 25) it is also
/// compared at the first sub-block of every host block while playing, and
/// then moves only if it has drifted by 1/32 cycle or more. A tempo or
/// sample rate that is not positive and finite stops the phase.
class UGPhasorTempo final : public Module
{
public:
    UGPhasorTempo() : Module(0, 2)
    {
        setBeginBlockFlag();
        setSampleRateFlag();
    }

    void beginBlock() override;
    void setSampleRate(float) override { resyncPending_ = true; }
    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    void reset() override { resyncPending_ = true; }

private:
    /// Stores a beat count or division, at least 1; a change asks for a resync.
    void setCount(std::int32_t& count, std::int32_t value) noexcept;

    std::int32_t beats_ = 1;
    std::int32_t division_ = 4;
    double increment_ = 0.0;
    double phase_ = 0.0;
    bool wasPlaying_ = false;
    bool resyncPending_ = false;
    std::int32_t resyncMode_ = 0;
    std::int32_t framesIntoBlock_ = 0; ///< frames configured since the host block began
};

} // namespace norl
