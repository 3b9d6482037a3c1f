#pragma once

#include "norl/module/norl_readers.h"
#include "norl/module/norl_table_reader.h"
#include "norl/norl_types.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace norl
{

// The delay lines and the taps that read them share what is in this file:
// the ring storage, the rule that turns a delay into a ring position, and
// the block reader.
//
// A ring of `length` frames is stored with guard frames round it: frame -1
// holds a copy of the last frame and frames length and length + 1 copies of
// frames 0 and 1. Every write keeps them, so the cubic at any position in
// [0, length) reads four neighbouring frames with no wrap, and gives exactly
// what TableReader gives on the ring itself.

inline constexpr int kRingGuardBefore = 1;
inline constexpr int kRingGuardAfter = 2;

/// The longest ring: float positions count frames exactly only below 2^24.
inline constexpr int kMaxRingLength = (1 << 24) - 1;

/// The ring position that lies `delay` frames behind `write` (0 <= write <
/// length), always in [0, length) for length >= 1. A delay longer than the
/// ring, or a negative one, wraps round it. A delay that is not a number or
/// is infinite reads at no delay.
inline float ringPositionBehind(float write, float delay, float length) noexcept
{
    if (!(std::fabs(delay) <= std::numeric_limits<float>::max()))
        delay = 0.0f;
    float p = write - delay;
    if (p < 0.0f)
        p = p > -length ? p + length : p - std::trunc(p / length) * length + length;
    if (p >= 0.0f && p < length) [[likely]]
        return p;
    // Past the end (a negative delay), or a delay of many ring lengths that
    // the arithmetic above left just outside, or one so large that it
    // overflowed: fold it the way the ring's indexes wrap.
    return wrapIntoRing(std::isfinite(p) ? p : write - delay, length);
}

/// The cubic at `position` in [0, length) of a guarded ring.
inline float readRingAt(const float* ring, float position) noexcept
{
    const int i = static_cast<int>(position);
    const float* x = ring + i;
    return catmullRom(x[-1], x[0], x[1], x[2], position - static_cast<float>(i));
}

/// Ages, in frames, of the ring frames at which a sub-block's reads start
/// (the frame at the truncated position), counted back from the frame that is
/// being written at the same step: 0 is that frame, 1 the one before.
struct TapAges
{
    int youngest;
    int oldest;
};

namespace detail
{

/// The first write position of a sub-block: `start` folded into [0, length)
/// and truncated.
inline int firstWriteFrame(float start, int length) noexcept
{
    const float ringLength = static_cast<float>(length);
    if (!(start >= 0.0f && start < ringLength))
        start = wrapIntoRing(start, ringLength);
    return static_cast<int>(start);
}

/// Calls `run(from, to, base)` for each stretch of the frames [0, frames) in
/// which the write position of frame k is base + k: at most two stretches when
/// the sub-block is no longer than the ring, so the loops inside carry no wrap
/// test; one stretch per frame otherwise.
template <typename Run> void forEachWriteRun(int first, int length, int frames, Run&& run)
{
    if (frames <= length)
    {
        const int beforeWrap = std::min(frames, length - first);
        run(0, beforeWrap, first);
        if (beforeWrap < frames)
            run(beforeWrap, frames, first - length);
        return;
    }
    for (int k = 0; k < frames; ++k)
        run(k, k + 1, (first + k) % length - k);
}

} // namespace detail

/// The read position of each frame of a sub-block, for a write position
/// that starts at the frame `start` (0 <= start < length; others are folded
/// into the ring and truncated) and moves on one frame per frame, and a
/// delay in frames given per frame by `delays` (indexed like a reader).
/// Each position is exactly ringPositionBehind's. Requires length >= 1 and
/// frames <= kMaxSubBlock.
template <typename Delays>
void ringPositionsBehind(float start, const Delays& delays, int length, float* __restrict positions,
                         int frames) noexcept
{
    const float ringLength = static_cast<float>(length);
    const int first = detail::firstWriteFrame(start, length);

    // Branch-free, so that it vectorises: the rule for delays between 0 and
    // one ring length, which is nearly every delay; the rest are redone below.
    // A delay that is infinite or not a number leaves a position that is too,
    // outside the ring, so the redo catches it as well.
    int outside = 0;
    detail::forEachWriteRun(first, length, frames,
                            [&](int from, int to, int base)
                            {
                                int out = 0;
                                for (int k = from; k < to; ++k)
                                {
                                    const float p = static_cast<float>(base + k) - delays[k];
                                    // p + 0 is p itself for every p that is not outside.
                                    const float q = p + (p < 0.0f ? ringLength : 0.0f);
                                    out |= static_cast<int>(!(q >= 0.0f && q < ringLength));
                                    positions[k] = q;
                                }
                                outside |= out;
                            });
    if (outside != 0) [[unlikely]]
        detail::forEachWriteRun(first, length, frames,
                                [&](int from, int to, int base)
                                {
                                    for (int k = from; k < to; ++k)
                                        if (!(positions[k] >= 0.0f && positions[k] < ringLength))
                                            positions[k] =
                                                ringPositionBehind(static_cast<float>(base + k),
                                                                   delays[k], ringLength);
                                });
}

/// The ages of the frames at which the reads at `positions` (as
/// ringPositionsBehind gave them for the same start and length) begin.
inline TapAges tapAges(float start, const float* __restrict positions, int length,
                       int frames) noexcept
{
    TapAges ages{length, 0};
    detail::forEachWriteRun(detail::firstWriteFrame(start, length), length, frames,
                            [&](int from, int to, int base)
                            {
                                int youngest = ages.youngest;
                                int oldest = ages.oldest;
                                for (int k = from; k < to; ++k)
                                {
                                    int age = base + k - static_cast<int>(positions[k]);
                                    age += age < 0 ? length : 0;
                                    youngest = std::min(youngest, age);
                                    oldest = std::max(oldest, age);
                                }
                                ages = {youngest, oldest};
                            });
    return ages;
}

/// The cubic at each of `frames` positions in [0, length) of a guarded ring.
void readRing(const float* ring, const float* positions, float* out, int frames) noexcept;

/// Reads the delay in frames, (ms + offsetMs) * framesPerMs, from a varying
/// input in ms as it is indexed, so that the positions pass needs no array of
/// delays; each frame's delay is the same float wherever it is read.
struct DelayFramesReader
{
    const float* __restrict ms;
    float offsetMs;
    float framesPerMs;
    static constexpr bool varying = true;
    float operator[](int i) const noexcept { return (ms[i] + offsetMs) * framesPerMs; }
};

/// Calls `use(delays)` with a reader of the delay in frames,
/// (ms + offsetMs) * framesPerMs; computed once when `ms` is constant.
template <typename Ms, typename Use>
void withDelayFrames(const Ms& ms, float offsetMs, float framesPerMs, Use&& use)
{
    if constexpr (Ms::varying)
        use(DelayFramesReader{ms.data, offsetMs, framesPerMs});
    else
        use(ConstantReader{(ms[0] + offsetMs) * framesPerMs});
}

/// What a tap that writes nothing reads: `frames` frames of the guarded ring
/// `ring` of `length` frames (>= 1), behind a write position that starts at
/// `start`. Read after the writer has written the whole sub-block, this is
/// what the writer itself reads for the same delays as long as they stay
/// clear of the frames it writes in that sub-block (at least two frames
/// behind, and not reaching round the ring into them). The same as
/// readRing at the positions of ringPositionsBehind, to the bit, in one pass.
void readRingBehind(const float* ring, int length, float start, const DelayFramesReader& delays,
                    float* out, int frames) noexcept;
void readRingBehind(const float* ring, int length, float start, const ConstantReader& delays,
                    float* out, int frames) noexcept;

/// The ring of a delay line with its write position, its sub-block start and
/// its cleared flag. Built only by setSampleRate, so rendering never
/// allocates; a line without a ring must not be written or read.
class DelayRing
{
public:
    /// Module data of the delay lines: two int32 words {kind, value}; kind 0
    /// sets the maximum delay to value ms. Takes effect at the next rate.
    void receiveData(const void* data) noexcept;

    /// Set-up only. Rebuilds the ring, zeroed, when the maximum delay is above
    /// 0 and its length at `rate`, int(rate * maximum / 1000), differs from the
    /// present one; the contents survive a call that keeps the length. A
    /// failed allocation, or a length above kMaxRingLength, leaves no ring.
    void setSampleRate(float rate);

    /// Zeroes the ring unless nothing was written since the last time, and
    /// sets the write position back to 0.
    void reset() noexcept;

    /// Records the write position as the start of the sub-block.
    void beginSubBlock() noexcept { start_ = write_; }

    bool exists() const noexcept { return length_ > 0; }
    int length() const noexcept { return length_; }
    /// Frame 0 of the guarded ring; null when there is none.
    const float* frames() const noexcept
    {
        return exists() ? storage_.get() + kRingGuardBefore : nullptr;
    }
    float writePosition() const noexcept { return static_cast<float>(write_); }
    float subBlockStart() const noexcept { return static_cast<float>(start_); }

    /// True from a rebuild or reset until markInUse: the ring holds only zeros.
    bool isCleared() const noexcept { return cleared_; }
    void markInUse() noexcept { cleared_ = false; }

    /// Writes one frame at the write position and moves on.
    void write(float value) noexcept
    {
        float* ring = storage_.get() + kRingGuardBefore;
        ring[write_] = value;
        if (write_ < 2 || write_ == length_ - 1)
            refreshGuards();
        if (++write_ == length_)
            write_ = 0;
    }

    /// Writes `frames` frames from a reader (or an array), as that many writes.
    template <typename Values> void writeBlock(const Values& values, int frames) noexcept
    {
        float* __restrict ring = storage_.get() + kRingGuardBefore;
        int w = write_;
        for (int k = 0; k < frames;)
        {
            const int run = std::min(frames - k, length_ - w);
            for (int j = 0; j < run; ++j)
                ring[w + j] = values[k + j];
            k += run;
            w += run;
            if (w == length_)
                w = 0;
        }
        write_ = w;
        refreshGuards();
    }

    /// The cubic at a position in [0, length).
    float read(float position) const noexcept { return readRingAt(frames(), position); }

private:
    void refreshGuards() noexcept
    {
        float* ring = storage_.get() + kRingGuardBefore;
        ring[-1] = ring[length_ - 1];
        ring[length_] = ring[0];
        ring[length_ + 1] = ring[length_ > 1 ? 1 : 0];
    }

    std::unique_ptr<float[]> storage_;
    int length_ = 0;
    int write_ = 0; ///< 0 <= write < length
    int start_ = 0;
    float maximumMs_ = -1.0f;
    bool cleared_ = false;
};

} // namespace norl
