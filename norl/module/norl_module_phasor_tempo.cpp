#include "norl/module/norl_module_phasor_tempo.h"

#include "norl/module/norl_phasor.h"
#include "norl/voice/norl_audiostream.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace norl
{

namespace
{

/// A resync moves the phase only by this much or more (1/32 cycle), unless
/// one was asked for outside resync mode 1.
constexpr float kResyncThreshold = 0.03125f;

/// The phase, in [0, 1), of song position `quarters` in cycles of `cycle`
/// quarter notes. Positions before the song start give 0. The number of
/// whole cycles is rounded to a float before it is truncated.
double phaseAt(double quarters, double cycle) noexcept
{
    if (!std::isfinite(quarters))
        return 0.0;
    constexpr double floatLimit = std::numeric_limits<float>::max();
    const auto cycles = static_cast<float>(std::clamp(quarters / cycle, -floatLimit, floatLimit));
    const double into = quarters - static_cast<double>(std::trunc(cycles)) * cycle;
    const double phase = std::clamp(into, 0.0, cycle) / cycle;
    // A position on a cycle boundary is the start of the next cycle.
    return phase < 1.0 ? phase : 0.0;
}

} // namespace

void UGPhasorTempo::setCount(std::int32_t& count, std::int32_t value) noexcept
{
    value = std::max<std::int32_t>(value, 1);
    if (value != count)
        resyncPending_ = true;
    count = value;
}

void UGPhasorTempo::handleEvent(const Event& event)
{
    switch (event.type)
    {
    case kBeats:
        setCount(beats_, event.intValue);
        break;
    case kDivision:
        setCount(division_, event.intValue);
        break;
    case kResyncMode:
        if (event.intValue == 1 && resyncMode_ != 1)
            resyncPending_ = true;
        resyncMode_ = event.intValue;
        break;
    default:
        break;
    }
}

void UGPhasorTempo::beginBlock()
{
    if (resyncMode_ == 1 && stream().getTransportState()->playing)
        resyncPending_ = true;
    framesIntoBlock_ = 0;
}

bool UGPhasorTempo::configure()
{
    const TransportState& transport = *stream().getTransportState();

    // Cycles per frame. Beats and division are at least 1, so the cycle
    // length is positive and finite.
    const float cycleQuarters = static_cast<float>(beats_) * 4.0f / static_cast<float>(division_);
    const float framesPerQuarter = stream().getSampleRate() * 60.0f / transport.tempo;
    double increment = 0.0;
    if (framesPerQuarter > 0.0f && std::isfinite(framesPerQuarter))
        increment = std::min(
            1.0 / (static_cast<double>(cycleQuarters) * static_cast<double>(framesPerQuarter)),
            static_cast<double>(phasor::kMaxIncrement));
    increment_ = increment;

    if ((!wasPlaying_ && transport.playing) || resyncPending_)
    {
        // The host position is that of the block start: move it on to the
        // start of this sub-block.
        const double quarters = transport.position + static_cast<double>(framesIntoBlock_) *
                                                         increment *
                                                         static_cast<double>(cycleQuarters);
        const double cycle = static_cast<double>(beats_) * 4.0 / static_cast<double>(division_);
        const double target = phaseAt(quarters, cycle);
        const auto deviation = static_cast<float>(std::fabs(phase_ - target));
        const bool drifted = deviation >= kResyncThreshold;
        if (resyncMode_ == 1 ? drifted : drifted || resyncPending_)
            phase_ = target;
        resyncPending_ = false;
    }

    wasPlaying_ = transport.playing;
    output(0).markVarying();
    output(1).markConstant();
    framesIntoBlock_ += stream().getSubBlockLength();
    return true;
}

void UGPhasorTempo::render(int frames)
{
    output(1).write(static_cast<float>(increment_));
    float* __restrict out = output(0).take(frames);
    double phase = phase_;
    const double increment = increment_;
    for (int i = 0; i < frames; ++i)
    {
        // A phase just below 1 would round to 1 as a float.
        out[i] = std::min(static_cast<float>(phase), phasor::kBelowOne);
        phase += increment;
        if (phase >= 1.0)
            phase -= 1.0;
    }
    phase_ = phase;
}

} // namespace norl
