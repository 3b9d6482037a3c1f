#include "norl/module/norl_module_pan.h"

#include "norl/module/norl_readers.h"

#include <algorithm>
#include <cmath>

namespace norl
{
namespace
{

/// Position plus offset limited to [0, 1]; a sum that is not a number is 0.
inline float panTarget(float sum) noexcept
{
    return sum > 0.0f ? std::min(sum, 1.0f) : 0.0f;
}

/// One step of the glide, 0.5 % of the way per frame.
inline float glide(float position, float target) noexcept
{
    return (target - position) * 0.005f + position + kDenormalGuard;
}

struct PanGains
{
    float first;
    float second;
};

inline PanGains panGains(float p) noexcept
{
    const float q = 1.0f - p;
    return {1.0f - p * p, 1.0f - q * q};
}

} // namespace

void UGPan::handleEvent(const Event& event)
{
    if (event.type == kValue)
        offset_ = event.floatValue;
}

bool UGPan::configure()
{
    const InputPort& signal = input(0);
    const InputPort& position = input(1);
    if (signal.isSilent())
    {
        output(0).markSilent();
        output(1).markSilent();
    }
    if ((signal.isVarying() || position.isVarying()) && !output(0).isSilent())
    {
        output(0).markVarying();
        output(1).markVarying();
    }
    return true;
}

void UGPan::render(int frames)
{
    OutputPort& first = output(0);
    OutputPort& second = output(1);
    if (first.isSilent())
    {
        // The glide waits for the signal.
        first.skip();
        second.skip();
        return;
    }
    InputPort& signal = input(0);
    InputPort& position = input(1);
    float* __restrict out0 = first.take(frames);
    float* __restrict out1 = second.take(frames);
    const float offset = offset_;

    if (!position.isConstant())
    {
        withReaders(frames, signal, position,
                    [&](auto x, auto pos)
                    {
                        float p = position_;
                        for (int i = 0; i < frames; ++i)
                        {
                            p = glide(p, panTarget(pos[i] + offset));
                            const PanGains gain = panGains(p);
                            out0[i] = x[i] * gain.first;
                            out1[i] = x[i] * gain.second;
                        }
                        position_ = p;
                    });
        return;
    }

    // A constant position: glide until within 4e-5 of the target (one step
    // before the first frame, then one after every frame), then hold the
    // target's gains. The glide keeps its last value; it is not snapped.
    const float target = panTarget(position.value() + offset);
    withReaders(frames, signal,
                [&](auto x)
                {
                    float p = glide(position_, target);
                    int i = 0;
                    for (; i < frames && std::fabs(p - target) > kPitchEpsilon; ++i)
                    {
                        const PanGains gain = panGains(p);
                        out0[i] = x[i] * gain.first;
                        out1[i] = x[i] * gain.second;
                        p = glide(p, target);
                    }
                    position_ = p;
                    const PanGains gain = panGains(target);
                    for (; i < frames; ++i)
                    {
                        out0[i] = x[i] * gain.first;
                        out1[i] = x[i] * gain.second;
                    }
                });
}

} // namespace norl
