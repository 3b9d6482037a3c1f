/*
 * Fades a signal in and then gets out of its way. A gate starts the rise, configure() derives the
 * step from the current time and rate, and render() moves the gain until it reaches 1. While
 * closed or open the configuration is kept; while fading it is not, so a new time changes the
 * slope but not the gain reached.
 */
#include "norl/module/norl_module_fadein.h"

#include "norl/module/norl_module_envelope_limits.h"
#include "norl/module/norl_readers.h"
#include "norl/voice/norl_audiostream.h"

namespace norl
{

// A gate off does nothing. A gate on while open with the gain at 1 reopens on the first frame
// rendered, so the level does not dip.
void UGFadeIn::handleEvent(const Event& event)
{
    if (event.type == kAttackTime)
        time_ = envelope::acceptTime(event.floatValue, time_);
    else if (event.type == kGate && event.getBool())
        state_ = State::fadingIn; // from the gain it has
}

bool UGFadeIn::configure()
{
    // For example, 15 ms at 48000 Hz is 720 frames, a step of 1/720.
    step_ = envelope::fadeStep(time_, stream().getSampleRate());
    if (state_ == State::closed)
    {
        output(0).markSilent();
        keepConfiguration();
        keepOutputs();
    }
    else if (state_ == State::open)
    {
        // Open, it copies its input: readers may read the input itself.
        keepConfiguration();
        passThrough(0);
    }
    return true;
}

void UGFadeIn::render(int frames)
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    float* __restrict to = out.take(frames);
    withReaders(frames, input(0),
                [&](auto in)
                {
                    int i = 0;
                    if (state_ == State::fadingIn)
                    {
                        float gain = gain_;
                        const float step = step_;
                        for (; i < frames; ++i)
                        {
                            gain += step;
                            if (gain >= 1.0f)
                            {
                                // This frame is at full gain: copied below.
                                gain = 1.0f;
                                // Leaving without advancing i hands this frame to the copy loop,
                                // which finishes the sub-block unscaled.
                                state_ = State::open;
                                break;
                            }
                            to[i] = gain * in[i];
                        }
                        gain_ = gain;
                    }
                    for (; i < frames; ++i)
                        to[i] = in[i];
                });
}

} // namespace norl
