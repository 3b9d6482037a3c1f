#pragma once

#include "norl/module/norl_module.h"

#include <atomic>
#include <cstdint>

namespace norl
{

/// What a level meter publishes; `Module::getValue` returns its address,
/// valid for the module's lifetime. The audio thread writes both fields once
/// per sub-block (and zeroes them on a reset); the editor's meters read them
/// on the message thread and write 0 into `clip` when the user clears the
/// clip lamp. Relaxed order is enough: each field stands alone, and a reader
/// that sees an old value sees the new one on its next tick.
struct LevelMeterValue
{
    std::atomic<float> level{0.0f};    ///< linear peak follower, 0 and up, always finite
    std::atomic<std::uint8_t> clip{0}; ///< 1 from a frame above 1.0 until it has been held
};

static_assert(std::atomic<float>::is_always_lock_free &&
                  std::atomic<std::uint8_t>::is_always_lock_free,
              "the editor reads the meter without a lock");

/// Follows the peak level of its input for the editor's meters and raises a
/// clip flag for one second (in sample-rate frames, counted per sub-block)
/// after the last frame above 1.0. The level jumps to every louder frame and
/// falls by 0.9999 per frame, about 38 dB per second at 44.1 kHz. Always
/// active, so it runs though nothing reads an output of it.
class UGLevelMeter final : public Module
{
public:
    UGLevelMeter();

    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;
    void* getValue() override { return &value_; }
    void reset() override;

private:
    /// From the start of the sub-block, or frame by frame from the cursors.
    template <bool FromStart> void renderFrames(int frames);

    LevelMeterValue value_;
    std::int32_t holdFrames_ = 0; ///< clip hold still to go
};

} // namespace norl
