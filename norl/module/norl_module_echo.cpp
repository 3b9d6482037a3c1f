/*
 * Produces a feedback echo from a ring of past frames. configure() starts the ring's sub-block and
 * decides whether the output is silent, and both render calls check that decision before touching
 * the ring. Otherwise they share renderFrames(), which picks readers for the three inputs and
 * converts the delays from ms to frames. readAndFeedBack() then outputs the delayed frames and
 * writes them back, scaled and mixed with the input.
 */
#include "norl/module/norl_module_echo.h"

#include "norl/voice/norl_audiostream.h"

namespace norl
{

void EchoModule::handleEvent(const Event& event)
{
    if (event.type == kValue)
        offsetMs_ = event.floatValue;
}

void EchoModule::setSampleRate(float rate)
{
    framesPerMs_ = stream().getSampleRate() / 1000.0f;
    ring_.setSampleRate(rate);
}

bool EchoModule::configure()
{
    ring_.beginSubBlock();
    OutputPort& out = output(0);
    out.markVarying();
    // Comes before the isCleared() test below, so that the first sound after a reset is not taken
    // for nothing to write.
    if (ring_.exists() && !input(0).isSilent())
        ring_.markInUse();
    // Without a ring, or with a zeroed one and nothing to write, there is
    // nothing to render.
    if (!ring_.exists() || ring_.isCleared())
        out.markSilent();
    return true;
}

template <typename Signal, typename Delays, typename Gain>
void EchoModule::readAndFeedBack(const Signal& signal, const Delays& delays, const Gain& gain,
                                 float* __restrict out, int frames) noexcept
{
    float positions[kMaxSubBlock];
    ringPositionsBehind(ring_.writePosition(), delays, ring_.length(), positions, frames);
    const TapAges ages = tapAges(ring_.writePosition(), positions, ring_.length(), frames);
    // Reading the whole sub-block before writing it is the same as reading
    // and writing frame by frame when every frame read is older than the
    // sub-block.
    if (frames > 1 && ages.youngest >= frames + 2)
    {
        // With 64 frames this path needs a youngest age of at least 66; at 65 the loop below runs
        // instead.
        readRing(ring_.frames(), positions, out, frames);
        float fed[kMaxSubBlock];
        for (int k = 0; k < frames; ++k)
            fed[k] = out[k] * gain[k] + signal[k];
        ring_.writeBlock(fed, frames);
        return;
    }
    // A short delay may read frames written in this same sub-block, so each write must land before
    // the next read.
    for (int k = 0; k < frames; ++k)
    {
        const float y = ring_.read(positions[k]);
        out[k] = y;
        ring_.write(y * gain[k] + signal[k]);
    }
}

void EchoModule::renderFrames(float* out, int frames) noexcept
{
    withReaders(frames, input(0), input(1), input(2),
                [&](auto signal, auto ms, auto gain)
                {
                    withDelayFrames(ms, offsetMs_, framesPerMs_,
                                    [&](const auto& delays)
                                    { readAndFeedBack(signal, delays, gain, out, frames); });
                });
}

void EchoModule::render(int frames)
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    renderFrames(out.take(frames), frames);
}

void EchoModule::renderOneFrame()
{
    OutputPort& out = output(0);
    if (out.isSilent())
        out.write(0.0f);
    else
        renderFrames(out.take(1), 1);
}

} // namespace norl
