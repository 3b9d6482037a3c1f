#include "norl/module/norl_module_level_meter.h"

#include "norl/module/norl_readers.h"
#include "norl/voice/norl_audiostream.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace norl
{
namespace
{

constexpr float kFall = 0.9999f;
constexpr float kClipLevel = 1.0f;

/// One second of frames: the rate truncated, 0 for a rate that is not a
/// positive number, and the largest count for one too large for an int.
std::int32_t oneSecondOfFrames(float rate) noexcept
{
    if (!(rate > 0.0f))
        return 0;
    if (rate >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rate);
}

} // namespace

UGLevelMeter::UGLevelMeter() : Module(1, 0)
{
    setAlwaysActiveFlag();
    setRendersWholeSubBlocks();
}

bool UGLevelMeter::configure()
{
    keepConfiguration();
    return true;
}

[[gnu::flatten]] void UGLevelMeter::render(int frames)
{
    renderFrames<true>(frames);
}

void UGLevelMeter::renderOneFrame()
{
    renderFrames<false>(1);
}

template <bool FromStart> void UGLevelMeter::renderFrames(int frames)
{
    if (holdFrames_ > 0)
        holdFrames_ -= std::max(frames, 0);

    // The level never takes a frame that is not finite: a not-a-number frame
    // fails the comparison and an infinite one is kept out of it, so both
    // count as quieter and the level just falls (an infinite frame still
    // raises the clip flag). The level therefore stays finite, set by the
    // clean frames alone, and metering goes on normally from the first clean
    // frame after a fault: nothing is left to recover. A huge finite frame is
    // a real level and falls at the usual rate.
    float level = value_.level.load(std::memory_order_relaxed);
    bool clipped = false;
    withReaders(frames, readFrom<FromStart>(input(0)),
                [&](auto in)
                {
                    for (int i = 0; i < frames; ++i)
                    {
                        const float a = std::fabs(in[i]);
                        if (a >= level && a <= std::numeric_limits<float>::max())
                            level = a;
                        else
                            level *= kFall;
                        clipped |= a > kClipLevel;
                    }
                });
    value_.level.store(level, std::memory_order_relaxed);

    if (clipped)
    {
        holdFrames_ = oneSecondOfFrames(stream().getSampleRate());
        value_.clip.store(1, std::memory_order_relaxed);
    }
    if (holdFrames_ <= 0)
        value_.clip.store(0, std::memory_order_relaxed);
}

void UGLevelMeter::reset()
{
    value_.level.store(0.0f, std::memory_order_relaxed);
    value_.clip.store(0, std::memory_order_relaxed);
    holdFrames_ = 0;
}

} // namespace norl
