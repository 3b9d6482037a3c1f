#pragma once

#include "norl/module/norl_module.h"

#include <cstdint>

namespace norl
{

/// An attack, decay, sustain, release envelope driven by gate events
/// (event 7). Every segment approaches its target exponentially and covers
/// about five time constants in its time; the attack runs on the square root
/// of the level, so it rises fast and bends into the decay. Times are in ms,
/// levels are gains. With the voice-finishing flag (event 6) the envelope
/// marks its voice releasing when the release starts and releases the voice
/// when it falls silent.
///
/// Output 0 is constant while sustaining, silent while off, and written frame
/// by frame in every other stage.
class UGADSR final : public Module
{
public:
    UGADSR() : Module(0, 1) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    void reset() override;

private:
    enum class Stage : std::int32_t
    {
        off = 0,
        attack = 1,
        decay = 2,
        sustain = 3,
        release = 4,
        glide = 5, ///< to a new sustain level, over its own 25 ms
    };

    /// The running segment.
    struct Segment
    {
        float rate = 44100.0f; ///< Hz
        float level = 0.0f;
        float root = 0.0f; ///< square root of the level, where the attack runs
        float target = 1.0f;
        float k = 0.0f;    ///< share of the remaining distance covered per frame
        float time = 0.0f; ///< ms
    };

    void gate(bool on) noexcept;
    /// Points the segment at a target to reach in `time` ms from the level.
    void aim(float target, float time) noexcept;
    int renderAttack(float* out, int frames) noexcept;
    /// Decay, release and glide: a plain exponential approach.
    int renderApproach(float* out, int frames, std::int32_t length) noexcept;
    /// The segment ends on its target; what follows is held or off.
    void endApproach() noexcept;

    float attack_ = 0.0f;
    float decay_ = 0.0f;
    float sustain_ = 0.0f;
    float release_ = 0.0f;
    Stage stage_ = Stage::off;
    /// The stage seen at the last configure, or the one a gate interrupted.
    Stage previous_ = Stage::off;
    Segment segment_;
    /// The level written for a constant or finished segment.
    float held_ = 0.0f;
    std::int32_t frame_ = 0; ///< within the current segment
    std::int32_t attackLength_ = 0;
    std::int32_t decayLength_ = 0;
    std::int32_t releaseLength_ = 0;
    std::int32_t glideLength_ = 0;
    bool restartFromZero_ = false;
    bool legato_ = false;
    bool retriggerArmed_ = true;
};

} // namespace norl
