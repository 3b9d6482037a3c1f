#pragma once

#include "norl/module/norl_delay_ring.h"
#include "norl/module/norl_module.h"

namespace norl
{

/// A delay line with feedback: input 0 is the signal, input 1 the delay in
/// ms (plus the offset of event 12), input 2 the feedback gain. Each frame
/// reads first and then writes the read frame times the gain plus the input,
/// so the echoes go on after the input falls silent. After a reset, or
/// before the first sound, a silent input leaves it silent and untouched.
/// Silent too while it has no ring (see UGDelay).
class EchoModule final : public Module
{
public:
    EchoModule() : Module(3, 1) { setSampleRateFlag(); }

    void handleEvent(const Event& event) override;
    void receiveData(const void* data) override { ring_.receiveData(data); }
    void setSampleRate(float rate) override;
    void reset() override { ring_.reset(); }
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;

private:
    void renderFrames(float* out, int frames) noexcept;
    template <typename Signal, typename Delays, typename Gain>
    void readAndFeedBack(const Signal& signal, const Delays& delays, const Gain& gain, float* out,
                         int frames) noexcept;

    DelayRing ring_;
    float offsetMs_ = 0.0f;
    float framesPerMs_ = 0.0f;
};

} // namespace norl
