/*
 * Publishes transport values as signals and can turn changes of the first two into linear ramps.
 * configure() has to run before render() in each sub-block: it refreshes the values, picks each
 * ramp's direction and marks the settled outputs constant. render() then follows those marks,
 * writing the plain value or stepping the channel's glide, whose position carries over to the next
 * sub-block.
 */
#include "norl/module/norl_module_state.h"

#include "norl/voice/norl_audiostream.h"

#include <cmath>

namespace norl
{

void UGState::handleEvent(const Event& event)
{
    if (event.type != kTimeOrValue)
        return;
    glideEnabled_ = true;
    // A glide under way changes speed at once but keeps its direction; an idle channel uses the
    // new step when configure() next starts a glide.
    for (Channel& channel : channels_)
    {
        channel.step = event.floatValue;
        if (channel.glide == Glide::rising)
            channel.increment = event.floatValue;
        else if (channel.glide == Glide::falling)
            channel.increment = -event.floatValue;
    }
}

bool UGState::configure()
{
    const TransportState& transport = *stream().getTransportState();
    const float tempo = transport.tempo;
    values_[0] = tempo;
    // At 120 bpm this is 1000 / (120 / 15) = 125 ms.
    values_[1] = 1000.0f / (tempo / 15.0f);
    values_[2] = transport.playing ? 1.0f : 0.0f;
    values_[3] = transport.recording ? 1.0f : 0.0f;
    values_[4] = stream().getSampleRate();

    // Done after the values are read, so that a glide starts from the current transport and finite
    // values leave no distance to cover below.
    if (resetPending_)
    {
        for (int c = 0; c < kGlided; ++c)
        {
            Channel& channel = channels_[static_cast<std::size_t>(c)];
            channel.current = values_[static_cast<std::size_t>(c)];
            channel.glide = Glide::idle;
        }
        resetPending_ = false;
    }

    for (int c = 0; c < kGlided; ++c)
    {
        if (!glideEnabled_)
        {
            output(c).markConstant();
            continue;
        }
        Channel& channel = channels_[static_cast<std::size_t>(c)];
        channel.target = values_[static_cast<std::size_t>(c)];
        const float distance = std::fabs(channel.target - channel.current);
        // NaN fails the first comparison, so it is tested separately to keep the channel from
        // counting as settled; it then takes the rising branch.
        if (distance > kPitchEpsilon || std::isnan(distance))
        {
            const bool falling = channel.target <= channel.current;
            channel.glide = falling ? Glide::falling : Glide::rising;
            channel.increment = falling ? -channel.step : channel.step;
        }
        else
        {
            channel.glide = Glide::idle;
            channel.increment = 0.0f;
            output(c).markConstant();
        }
    }

    for (int c = kGlided; c < kOutputs; ++c)
        output(c).markConstant();
    return true;
}

void UGState::renderGlide(Channel& channel, float* __restrict out, int frames) noexcept
{
    Glide glide = channel.glide;
    float current = channel.current;
    float increment = channel.increment;
    const float target = channel.target;
    for (int i = 0; i < frames; ++i)
    {
        // Each frame holds the value before its step.
        out[i] = current;
        current += increment;
        // A step can overshoot, so the value is pinned to the target: from 120 to 121.5 in steps
        // of 1, the frames are 120, 121, 121.5. The zero increment then holds it for the rest of
        // the sub-block, and the next configure() marks the output constant if the target has not
        // moved.
        const bool arrived = (glide == Glide::rising && current >= target) ||
                             (glide == Glide::falling && target >= current);
        if (arrived)
        {
            current = target;
            glide = Glide::idle;
            increment = 0.0f;
        }
    }
    channel.glide = glide;
    channel.current = current;
    channel.increment = increment;
}

void UGState::render(int frames)
{
    for (int c = 0; c < kGlided; ++c)
    {
        OutputPort& out = output(c);
        // A settled channel shows the transport's value, not the glide's.
        if (out.isConstant())
            out.write(values_[static_cast<std::size_t>(c)]);
        else
            renderGlide(channels_[static_cast<std::size_t>(c)], out.take(frames), frames);
    }
    for (int c = kGlided; c < kOutputs; ++c)
        output(c).write(values_[static_cast<std::size_t>(c)]);
}

} // namespace norl
