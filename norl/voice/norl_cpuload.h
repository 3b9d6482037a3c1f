#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace norl
{

/// Measures each block's processing time against its real-time length and
/// reports the mean of the last 24 blocks. start/stop run on the audio
/// thread; mean() may be read from any thread.
class CpuLoadMeter
{
public:
    static constexpr int kHistory = 24;

    void reset() noexcept;
    void start(int frames, float sampleRate) noexcept;
    /// Records a load unless `record` is false (a block before the stream started).
    void stop(bool record = true) noexcept;
    /// Percent of real time; 0 before anything was recorded.
    float mean() const noexcept { return mean_.load(std::memory_order_relaxed); }
    float lastLoad() const noexcept { return lastLoad_; }

    /// For tests: records one block that took `elapsedMicroseconds`.
    void recordElapsed(double elapsedMicroseconds) noexcept;

private:
    float lastLoad_ = 0.0f;
    std::array<float, kHistory> loads_{};
    int recorded_ = 0;
    int index_ = 0;
    float sampleRate_ = 0.0f;
    int frames_ = 0;
    std::int64_t startMicroseconds_ = 0;
    std::atomic<float> mean_{0.0f};
};

} // namespace norl
