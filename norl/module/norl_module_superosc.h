#pragma once

#include "norl/module/norl_module.h"
#include "norl/module/norl_module_superosc_tables.h"

#include <array>
#include <cstdint>

namespace norl
{

/// The audio-rate oscillator: saw, sine, pulse or triangle, with every step
/// and corner smoothed by the band-limited tables, hard sync from another
/// oscillator and a sync output for the next one.
///
/// Inputs: 0 normalised pitch (through the stream's tuner), 1 sync (output 1
/// of another oscillator; below 1e-20 means none), 2 pulse width as a
/// fraction of the cycle. Outputs: 0 the waveform, about -1 to 1 (4 frames
/// late except for the sine); 1 the sync signal: 0, or in a frame where the
/// cycle restarted the fraction of a frame since then (above 0).
///
/// Event 30 chooses the waveform (0 saw, 2 pulse, 3 triangle, others sine)
/// and restarts it; a sample-rate change restarts it too. A stream reset
/// does not.
class UGSuperOsc final : public Module
{
public:
    UGSuperOsc();

    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;
    void setSampleRate(float rate) override;
    void handleEvent(const Event& event) override;

    /// The ring of pending corrections: 256 positions and a spill area for
    /// the tail of a correction queued near the end.
    static constexpr int kRingPositions = 256;
    static constexpr int kRingSize = kRingPositions + BandLimitedTables::kFrames;

    // Internal; public only so that the per-waveform rules can be free
    // templates in the implementation.
    enum class Wave
    {
        saw,
        sine,
        pulse,
        triangle
    };

    /// The oscillator between frames; routines copy it into a local.
    struct State
    {
        float phase = 0.0f;
        float increment = 1e-6f; ///< cycles per frame, [1e-5, 0.5] once computed
        float previousPitch = -9999.999f;
        /// Triangle: the corner's phase. Pulse: the falling edge's phase.
        float corner = 0.5f;
        float level = 0.5f;         ///< pulse: +0.5 high, -0.5 low
        bool secondSegment = false; ///< triangle falling, pulse low
        int position = 0;           ///< ring position, 0 to 255
    };

private:
    using BlockRoutine = void (UGSuperOsc::*)(int);
    using FrameRoutine = void (UGSuperOsc::*)();

    template <Wave W, bool pitchEveryFrame, bool sync> void renderBlock(int frames);
    template <Wave W, bool sync> void renderFrame();
    template <Wave W> void restartFrame();
    template <Wave W> void chooseRoutines(bool pitchEveryFrame, bool sync);

    const BandLimitedTables& tables_;
    std::int32_t waveform_ = 0;
    bool restart_ = true;
    bool pitchConstant_ = true;
    float sampleRate_ = 0.0f;
    State state_;
    alignas(64) std::array<float, kRingSize> ring_{};
    BlockRoutine blockRoutine_ = nullptr;
    FrameRoutine frameRoutine_ = nullptr;
};

} // namespace norl
