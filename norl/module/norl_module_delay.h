#pragma once

#include "norl/module/norl_delay_ring.h"
#include "norl/module/norl_module.h"

namespace norl
{

/// An interpolated delay line. Input 0 is the signal, input 1 the delay in
/// ms, to which event 12 adds an offset in ms. Each frame is written before
/// it is read, so a delay of 0 passes the input through. The ring is sized by
/// the maximum delay (module data) at the sample rate; until it exists the
/// output is silent. Taps in other chains read the ring through the getters.
class UGDelay final : public Module
{
public:
    UGDelay() : Module(2, 1)
    {
        setSampleRateFlag();
        setRendersWholeSubBlocks();
    }

    void handleEvent(const Event& event) override;
    void receiveData(const void* data) override { ring_.receiveData(data); }
    void setSampleRate(float rate) override;
    void reset() override { ring_.reset(); }
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;

    /// The guarded ring (see norl_delay_ring.h), getBufferLength() frames
    /// from index 0; null while there is none.
    const float* getBuffer() const noexcept { return ring_.frames(); }
    /// Frames; 0 while there is no ring.
    float getBufferLength() const noexcept { return static_cast<float>(ring_.length()); }
    /// Where the current sub-block's first input frame is written.
    float getSubBlockStartPosition() const noexcept { return ring_.subBlockStart(); }

private:
    /// From the start of the sub-block, or frame by frame from the cursors.
    template <bool FromStart> void renderFrames(float* out, int frames) noexcept;
    template <typename Signal, typename Delays>
    void writeAndRead(const Signal& signal, const Delays& delays, float* out, int frames) noexcept;

    DelayRing ring_;
    float offsetMs_ = 0.0f;
    float framesPerMs_ = 0.0f;
};

} // namespace norl
