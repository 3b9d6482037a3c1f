#pragma once

#include <cmath>

namespace norl
{

/// The four-point Catmull-Rom cubic through x1 (f = 0) and x2 (f = 1), with
/// x0 and x3 the frames on either side. Every reader of a ring goes through
/// this one routine, so they agree to the last bit.
inline float catmullRom(float x0, float x1, float x2, float x3, float f) noexcept
{
    const float c1 = (x2 - x0) * 0.5f;
    const float c3 = (x1 - x2) * 1.5f + (x3 - x0) * 0.5f;
    const float c2 = x0 - x1 + c1 - c3;
    return ((c3 * f + c2) * f + c1) * f + x1;
}

/// Folds a position into [0, length), length >= 1, the way the indexes of a
/// ring wrap: exactly, since fmod is exact. A position that is not a finite
/// number goes to 0.
inline float wrapIntoRing(float position, float length) noexcept
{
    if (!std::isfinite(position))
        return 0.0f;
    float p = std::fmod(position, length);
    if (p < 0.0f)
        p += length;
    // Adding the length to a tiny negative rest can round up to the length
    // itself, which is frame 0 of the next turn.
    return p < length ? p : 0.0f;
}

/// Reads a table of `size` frames as a ring at a fractional position, with
/// the cubic above; the indexes wrap round the table. Does not own the table.
class TableReader
{
public:
    TableReader() = default;

    void setTable(int size, const float* table) noexcept
    {
        size_ = size;
        guard_ = size - 2;
        table_ = table;
    }

    int size() const noexcept { return size_; }
    const float* table() const noexcept { return table_; }

    /// Positions outside [0, size) wrap round the ring; one that is not a
    /// finite number reads at 0. An empty reader reads 0.
    float read(float position) const noexcept
    {
        if (table_ == nullptr || size_ <= 0)
            return 0.0f;
        const float length = static_cast<float>(size_);
        if (!(position >= 0.0f && position < length))
            position = wrapIntoRing(position, length);

        const int i = static_cast<int>(position); // 0 <= i < size
        const float f = position - static_cast<float>(i);
        const float* t = table_;
        float x1, x2, x3;
        if (i < guard_)
        {
            x1 = t[i];
            x2 = t[i + 1];
            x3 = t[i + 2];
        }
        else
        {
            x1 = t[i % size_];
            x2 = t[(i + 1) % size_];
            x3 = t[(i + 2) % size_];
        }
        // Frame -1 is the ring's last frame (also for a ring of one frame).
        const float x0 = i > 0 ? t[i - 1] : t[size_ - 1];
        return catmullRom(x0, x1, x2, x3, f);
    }

private:
    int size_ = 0;
    int guard_ = 0; ///< size - 2: from here on the indexes wrap
    const float* table_ = nullptr;
};

} // namespace norl
