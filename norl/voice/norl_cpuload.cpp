#include "norl/voice/norl_cpuload.h"

#include <chrono>

namespace norl
{

namespace
{
std::int64_t nowMicroseconds() noexcept
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

void CpuLoadMeter::reset() noexcept
{
    lastLoad_ = 0.0f;
    loads_.fill(0.0f);
    recorded_ = 0;
    index_ = 0;
    sampleRate_ = 0.0f;
    frames_ = 0;
    startMicroseconds_ = 0;
    mean_.store(0.0f, std::memory_order_relaxed);
}

void CpuLoadMeter::start(int frames, float sampleRate) noexcept
{
    frames_ = frames;
    sampleRate_ = sampleRate;
    startMicroseconds_ = nowMicroseconds();
}

void CpuLoadMeter::stop(bool record) noexcept
{
    if (record)
        recordElapsed(static_cast<double>(nowMicroseconds() - startMicroseconds_));
}

void CpuLoadMeter::recordElapsed(double elapsedMicroseconds) noexcept
{
    // A block of no frames, or before a rate is known, has no real-time
    // length; it counts as no load rather than as a division by zero.
    const float load = frames_ > 0 && sampleRate_ > 0.0f
                           ? sampleRate_ / static_cast<float>(frames_) *
                                 static_cast<float>(elapsedMicroseconds / 10000.0)
                           : 0.0f;
    lastLoad_ = load;
    if (recorded_ < kHistory)
        index_ = recorded_++;
    else
        index_ = (index_ + 1) % kHistory;
    loads_[static_cast<std::size_t>(index_)] = load;

    float sum = 0.0f;
    for (int i = 0; i < recorded_; ++i)
        sum += loads_[static_cast<std::size_t>(i)];
    mean_.store(sum / static_cast<float>(recorded_), std::memory_order_relaxed);
}

} // namespace norl
