#pragma once

#include "norl/module/norl_module.h"

#include <array>
#include <cstdint>

namespace norl
{

/// The host's transport as signals: 0 tempo (bpm), 1 duration of a sixteenth
/// note (ms), 2 playing (1 or 0), 3 recording (1 or 0), 4 sample rate (Hz),
/// read from the stream in every configure. Outputs 2 to 4 are constant.
///
/// Outputs 0 and 1 are constant too until event 23 switches gliding on (for
/// good) with its value as the step per frame: a change of tempo then moves
/// them towards the new value by that step each frame, and a gliding output
/// is left unmarked. After creation and after every reset the glides start
/// from the transport, never from 0.
class UGState final : public Module
{
public:
    UGState() : Module(0, kOutputs) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    void reset() override { resetPending_ = true; }

private:
    static constexpr int kOutputs = 5;
    static constexpr int kGlided = 2;

    enum class Glide : std::int32_t
    {
        idle = 0,
        rising = 1,
        falling = 2
    };

    struct Channel
    {
        Glide glide = Glide::idle;
        float current = 0.0f;
        float step = 1.0f; ///< per frame, in the channel's unit
        float target = 0.0f;
        float increment = 0.0f; ///< signed step of the glide under way
    };

    void renderGlide(Channel& channel, float* __restrict out, int frames) noexcept;

    std::array<Channel, kGlided> channels_{};
    bool glideEnabled_ = false;
    bool resetPending_ = true;
    std::array<float, kOutputs> values_{}; ///< the outputs of this sub-block
};

} // namespace norl
