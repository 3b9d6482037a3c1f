#include "norl/module/norl_delay_ring.h"

#include <cstdint>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace norl
{

namespace
{

#if defined(__SSE2__)
/// catmullRom in each lane, operation for operation, so the result is the same to the bit.
inline __m128 cubicFour(__m128 x0, __m128 x1, __m128 x2, __m128 x3, __m128 f) noexcept
{
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 threeHalves = _mm_set1_ps(1.5f);
    const __m128 c1 = _mm_mul_ps(_mm_sub_ps(x2, x0), half);
    const __m128 c3 = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(x1, x2), threeHalves),
                                 _mm_mul_ps(_mm_sub_ps(x3, x0), half));
    const __m128 c2 = _mm_sub_ps(_mm_add_ps(_mm_sub_ps(x0, x1), c1), c3);
    __m128 y = _mm_add_ps(_mm_mul_ps(c3, f), c2);
    y = _mm_add_ps(_mm_mul_ps(y, f), c1);
    return _mm_add_ps(_mm_mul_ps(y, f), x1);
}

/// The cubic at four positions in [0, length) of a guarded ring: each lane
/// what readRingAt gives.
inline __m128 readFour(const float* __restrict ring, __m128 p) noexcept
{
    // The four neighbours of each position are one unaligned load, transposed
    // so that each register holds one neighbour of all four frames; then the
    // cubic as in catmullRom, operation for operation, so the result is the
    // same to the bit.
    //
    // A tap whose delay changes by less than a frame per frame mostly reads
    // four consecutive frames at four consecutive positions; then the loads
    // of one neighbour of all four frames are themselves consecutive, and
    // four loads give the transposed registers directly, with the same
    // values.
    const __m128i steps = _mm_set_epi32(3, 2, 1, 0);
    const __m128i whole = _mm_cvttps_epi32(p);
    const __m128 f = _mm_sub_ps(p, _mm_cvtepi32_ps(whole));
    const std::int32_t first = _mm_cvtsi128_si32(whole);
    __m128 x0;
    __m128 x1;
    __m128 x2;
    __m128 x3;
    const __m128i consecutive = _mm_add_epi32(_mm_set1_epi32(first), steps);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(whole, consecutive)) == 0xffff)
    {
        const float* x = ring + first - 1;
        x0 = _mm_loadu_ps(x);
        x1 = _mm_loadu_ps(x + 1);
        x2 = _mm_loadu_ps(x + 2);
        x3 = _mm_loadu_ps(x + 3);
    }
    else
    {
        alignas(16) std::int32_t at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at), whole);
        x0 = _mm_loadu_ps(ring + at[0] - 1);
        x1 = _mm_loadu_ps(ring + at[1] - 1);
        x2 = _mm_loadu_ps(ring + at[2] - 1);
        x3 = _mm_loadu_ps(ring + at[3] - 1);
        _MM_TRANSPOSE4_PS(x0, x1, x2, x3);
    }
    return cubicFour(x0, x1, x2, x3, f);
}

/// Four frames' delays, as the scalar readers give them.
inline __m128 fourDelays(const DelayFramesReader& delays, int k) noexcept
{
    return _mm_mul_ps(_mm_add_ps(_mm_loadu_ps(delays.ms + k), _mm_set1_ps(delays.offsetMs)),
                      _mm_set1_ps(delays.framesPerMs));
}

inline __m128 fourDelays(const ConstantReader& delays, int) noexcept
{
    return _mm_set1_ps(delays.value);
}
#endif

/// readRingBehind for a ring shorter than the sub-block, whose write position
/// wraps more than once: the positions into an array, then the reads.
template <typename Delays>
[[gnu::noinline]] void readBehindShortRing(const float* ring, int length, float start,
                                           const Delays& delays, float* out, int frames) noexcept
{
    float positions[kMaxSubBlock];
    ringPositionsBehind(start, delays, length, positions, frames);
    readRing(ring, positions, out, frames);
}

/// readRingBehind: the positions of ringPositionsBehind, computed four at a
/// time beside the reads instead of into an array.
template <typename Delays>
[[gnu::noinline]] void readBehind(const float* __restrict ring, int length, float start,
                                  const Delays& delays, float* __restrict out, int frames) noexcept
{
    if (frames > length)
    {
        readBehindShortRing(ring, length, start, delays, out, frames);
        return;
    }
    // The write position of frame k is first + k, less the length once it
    // has reached the end.
    const int first = detail::firstWriteFrame(start, length);
    const float ringLength = static_cast<float>(length);
    int k = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    const __m128 lengths = _mm_set1_ps(ringLength);
    const __m128i lastWrite = _mm_set1_epi32(length - 1);
    const __m128i lengthsI = _mm_set1_epi32(length);
    const __m128i four = _mm_set1_epi32(4);
    const __m128i steps = _mm_set_epi32(3, 2, 1, 0);
    const auto lastFirst = static_cast<unsigned>(length - 4);
    __m128i write = _mm_add_epi32(_mm_set1_epi32(first), steps);
    for (; k + 4 <= frames; k += 4)
    {
        const __m128i wrapped =
            _mm_sub_epi32(write, _mm_and_si128(_mm_cmpgt_epi32(write, lastWrite), lengthsI));
        write = _mm_add_epi32(write, four);
        const __m128 w = _mm_cvtepi32_ps(wrapped);
        const __m128 d = fourDelays(delays, k);
        // As in ringPositionsBehind: p, plus the length when p < 0.
        const __m128 p = _mm_sub_ps(w, d);
        __m128 q = _mm_add_ps(p, _mm_and_ps(_mm_cmplt_ps(p, zero), lengths));
        // Mostly four consecutive frames, none negative, the last below the length: all in the
        // ring, and their neighbours four plain loads (see readFour).
        const __m128i whole = _mm_cvttps_epi32(q);
        const std::int32_t at = _mm_cvtsi128_si32(whole);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(whole, _mm_add_epi32(_mm_set1_epi32(at), steps))) ==
                0xffff &&
            _mm_movemask_ps(q) == 0 && static_cast<unsigned>(at) <= lastFirst) [[likely]]
        {
            const float* x = ring + at - 1;
            _mm_storeu_ps(out + k,
                          cubicFour(_mm_loadu_ps(x), _mm_loadu_ps(x + 1), _mm_loadu_ps(x + 2),
                                    _mm_loadu_ps(x + 3), _mm_sub_ps(q, _mm_cvtepi32_ps(whole))));
            continue;
        }
        const __m128 inside = _mm_and_ps(_mm_cmpge_ps(q, zero), _mm_cmplt_ps(q, lengths));
        if (_mm_movemask_ps(inside) != 0xf) [[unlikely]]
        {
            alignas(16) float writes[4];
            alignas(16) float frameDelays[4];
            alignas(16) float positions[4];
            _mm_store_ps(writes, w);
            _mm_store_ps(frameDelays, d);
            _mm_store_ps(positions, q);
            for (int j = 0; j < 4; ++j)
                if (!(positions[j] >= 0.0f && positions[j] < ringLength))
                    positions[j] = ringPositionBehind(writes[j], frameDelays[j], ringLength);
            q = _mm_load_ps(positions);
        }
        _mm_storeu_ps(out + k, readFour(ring, q));
    }
#endif
    for (; k < frames; ++k)
    {
        const float w = static_cast<float>(first + k < length ? first + k : first + k - length);
        const float d = delays[k];
        const float p = w - d;
        float q = p + (p < 0.0f ? ringLength : 0.0f);
        if (!(q >= 0.0f && q < ringLength))
            q = ringPositionBehind(w, d, ringLength);
        out[k] = readRingAt(ring, q);
    }
}

} // namespace

void readRing(const float* __restrict ring, const float* __restrict positions,
              float* __restrict out, int frames) noexcept
{
    int k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= frames; k += 4)
        _mm_storeu_ps(out + k, readFour(ring, _mm_loadu_ps(positions + k)));
#endif
    for (; k < frames; ++k)
        out[k] = readRingAt(ring, positions[k]);
}

void readRingBehind(const float* ring, int length, float start, const DelayFramesReader& delays,
                    float* out, int frames) noexcept
{
    readBehind(ring, length, start, delays, out, frames);
}

void readRingBehind(const float* ring, int length, float start, const ConstantReader& delays,
                    float* out, int frames) noexcept
{
    readBehind(ring, length, start, delays, out, frames);
}

void DelayRing::receiveData(const void* data) noexcept
{
    if (data == nullptr)
        return;
    std::int32_t words[2];
    std::memcpy(words, data, sizeof words);
    if (words[0] == 0)
        maximumMs_ = static_cast<float>(words[1]);
}

void DelayRing::setSampleRate(float rate)
{
    if (!(maximumMs_ > 0.0f))
        return;
    const float wanted = rate * maximumMs_ / 1000.0f;
    const int length = wanted >= 0.0f && wanted < static_cast<float>(kMaxRingLength) + 1.0f
                           ? static_cast<int>(wanted)
                           : 0;
    if (length == length_)
        return;

    storage_.reset();
    length_ = 0;
    write_ = start_ = 0;
    if (length == 0)
        return;
    try
    {
        // Value-initialised: zeros, guards included.
        storage_ = std::make_unique<float[]>(static_cast<std::size_t>(length) + kRingGuardBefore +
                                             kRingGuardAfter);
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    length_ = length;
    cleared_ = true;
}

void DelayRing::reset() noexcept
{
    if (exists() && !cleared_)
        std::fill_n(storage_.get(), length_ + kRingGuardBefore + kRingGuardAfter, 0.0f);
    cleared_ = true;
    write_ = start_ = 0;
}

} // namespace norl
