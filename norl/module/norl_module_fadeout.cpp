#include "norl/module/norl_module_fadeout.h"

#include "norl/module/norl_module_envelope_limits.h"
#include "norl/module/norl_readers.h"
#include "norl/voice/norl_audiostream.h"

#include <algorithm>

namespace norl
{

void UGFadeOut::handleEvent(const Event& event)
{
    switch (event.type)
    {
    case kReleaseTime:
        time_ = envelope::acceptTime(event.floatValue, time_);
        break;
    case kGate:
        // A gate that finds the fade already closed keeps the state of the
        // last configure: a fade that ended in the last sub-block must still
        // release the voice when a second gate off follows.
        if (state_ != State::closed)
            previous_ = state_;
        if (event.getBool())
        {
            setFinished(false);
            state_ = State::open; // rising again from the gain it has
        }
        else
        {
            state_ = gain_ > 0.0f ? State::fadingOut : State::closed;
        }
        break;
    case kVoiceFinishes:
        setVoiceFinishes(event.getBool());
        break;
    default:
        break;
    }
}

bool UGFadeOut::configure()
{
    step_ = envelope::fadeStep(time_, stream().getSampleRate());
    // Compared before the state is recorded: the fade ends while rendering,
    // and this is the first look at it afterwards.
    if (finishesVoice())
    {
        if (previous_ == State::open && state_ == State::fadingOut)
        {
            stream().markVoiceReleasing(chainId());
        }
        else if (previous_ != State::closed && state_ == State::closed)
        {
            // May switch the chain off, which resets this module.
            setFinished(true);
            stream().releaseVoiceIfFinished(chainId());
        }
    }
    previous_ = state_;
    if (state_ == State::closed)
    {
        output(0).markSilent();
        keepConfiguration();
        keepOutputs();
    }
    else if (state_ == State::open && gain_ >= 1.0f)
    {
        // Open and risen, it copies its input: readers may read the input itself. While it
        // rises again after a gate on it renders, and is configured each sub-block.
        keepConfiguration();
        passThrough(0);
    }
    return true;
}

void UGFadeOut::render(int frames)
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
                    float gain = gain_;
                    const float step = step_;
                    int i = 0;
                    if (state_ == State::open)
                    {
                        // A gate on that found the gain down rises again from there, at the
                        // fade's own speed, so that no gate makes the level jump.
                        for (; i < frames && gain < 1.0f; ++i)
                        {
                            gain = std::min(gain + step, 1.0f);
                            to[i] = gain * in[i];
                        }
                        gain_ = gain;
                        for (; i < frames; ++i)
                            to[i] = in[i];
                        return;
                    }
                    while (i < frames)
                    {
                        gain -= step;
                        const bool closes = gain <= 0.0f;
                        if (closes)
                            gain = 0.0f;
                        to[i] = gain * in[i];
                        ++i;
                        if (closes)
                        {
                            state_ = State::closed;
                            break;
                        }
                    }
                    gain_ = gain;
                    std::fill(to + i, to + frames, 0.0f);
                });
}

} // namespace norl
