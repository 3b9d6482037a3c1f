#include "norl/module/norl_module_delay.h"

#include "norl/voice/norl_audiostream.h"

namespace norl
{

void UGDelay::handleEvent(const Event& event)
{
    if (event.type == kValue)
        offsetMs_ = event.floatValue;
}

void UGDelay::setSampleRate(float rate)
{
    framesPerMs_ = stream().getSampleRate() / 1000.0f;
    ring_.setSampleRate(rate);
}

bool UGDelay::configure()
{
    ring_.beginSubBlock();
    OutputPort& out = output(0);
    out.markVarying();
    if (!ring_.exists())
        out.markSilent();
    else
        ring_.markInUse();
    keepConfiguration();
    return true;
}

template <typename Signal, typename Delays>
void UGDelay::writeAndRead(const Signal& signal, const Delays& delays, float* __restrict out,
                           int frames) noexcept
{
    const int length = ring_.length();
    float positions[kMaxSubBlock];
    ringPositionsBehind(ring_.writePosition(), delays, length, positions, frames);
    const TapAges ages = tapAges(ring_.writePosition(), positions, length, frames);
    // Writing the whole sub-block before reading it is the same as writing
    // and reading frame by frame when no read reaches a frame that is written
    // later in the sub-block: the newest neighbour read is at most the frame
    // just written, and the oldest is not one that the sub-block overwrites
    // further on.
    if (frames > 1 && ages.youngest >= 2 && ages.oldest <= length - frames - 1)
    {
        ring_.writeBlock(signal, frames);
        readRing(ring_.frames(), positions, out, frames);
        return;
    }
    for (int k = 0; k < frames; ++k)
    {
        ring_.write(signal[k]);
        out[k] = ring_.read(positions[k]);
    }
}

template <bool FromStart> void UGDelay::renderFrames(float* out, int frames) noexcept
{
    withReaders(frames, readFrom<FromStart>(input(0)), readFrom<FromStart>(input(1)),
                [&](auto signal, auto ms)
                {
                    withDelayFrames(ms, offsetMs_, framesPerMs_,
                                    [&](const auto& delays)
                                    { writeAndRead(signal, delays, out, frames); });
                });
}

[[gnu::flatten]] void UGDelay::render(int frames)
{
    // Also here for sub-blocks rendered without a configure; frame by frame (in a cycle) the
    // configure of every sub-block takes it.
    ring_.beginSubBlock();
    OutputPort& out = output(0);
    if (out.isSilent())
        return;
    renderFrames<true>(out.takeFromStart(frames), frames);
}

void UGDelay::renderOneFrame()
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.write(0.0f);
        return;
    }
    float* at = out.take(1);
    renderFrames<false>(at, 1);
    at[0] += kDenormalGuard;
}

} // namespace norl
