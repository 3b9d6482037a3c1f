/*
 * Measures a program by rendering it: pink noise goes through a process object block by block, and
 * the energy that comes out is compared with the energy that went in. The search for a volume
 * repeats that whole render for each candidate value. Because the noise seeds are fixed, the
 * candidates are all judged on the same input.
 */
#include "tools/factory_levels/program_level.h"

#include "tests/core/process/process_rig.h"
#include "tests/core/process/store_front.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace velmora::factory
{

using test::StoreFront;

juce::StringArray parameterNames()
{
    EventQueue queue;
    PluginProcess process(ProcessServices{queue});
    StoreFront store(process);
    juce::StringArray names;
    for (int index = 0; index < store.manager.getNumParameters(); ++index)
        names.add(store.manager.getName(index));
    return names;
}

PinkNoise::PinkNoise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u)
{
    // Xorshift maps zero to zero, so a zero state would give the same value forever.
    if (state_ == 0)
        state_ = 1;
    // The sum must start as the total of the rows, since later samples only correct it by
    // differences.
    for (auto& row : rows_)
    {
        row = white();
        sum_ += row;
    }
}

float PinkNoise::white() noexcept
{
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly: 0 gives -1, 8388608 gives 0, and 1 is never reached.
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float PinkNoise::next() noexcept
{
    // Row r changes on the samples whose counter has r trailing zeros: each row at half the rate
    // of the one before, and never two rows on one sample.
    ++counter_;
    // Counter 12 (binary 1100) renews row 2; 65536 gives 16, past the last row, so no row changes.
    const int row = std::countr_zero(counter_);
    if (row < kRows)
    {
        const float fresh = white();
        sum_ += fresh - rows_[static_cast<std::size_t>(row)];
        rows_[static_cast<std::size_t>(row)] = fresh;
    }
    constexpr float kScale = 0.05f; // 17 uniform values: RMS 2.4, peak 17
    return (sum_ + white()) * kScale;
}

double levelDb(const ProgramValues& values, const Measurement& measurement)
{
    test::ProcessRig rig(measurement.rate, 2, 2, false);
    StoreFront store(rig.process);
    for (int index = 0; index < PluginProcess::kParameterCount; ++index)
        store.manager.setValue(0, index, values[static_cast<std::size_t>(index)]);

    PinkNoise left(1);
    PinkNoise right(2);
    const auto settle = static_cast<long>(measurement.settleSeconds * measurement.rate);
    const auto total = settle + static_cast<long>(measurement.seconds * measurement.rate);
    double in = 0.0;
    double out = 0.0;
    for (long at = 0; at < total; at += measurement.block)
    {
        const auto n = static_cast<std::size_t>(std::min<long>(measurement.block, total - at));
        // Measuring starts on a block boundary: with 48000 settling frames and blocks of 256, at
        // frame 48128.
        const bool measuring = at >= settle;
        for (std::size_t i = 0; i < n; ++i)
        {
            const float l = left.next();
            const float r = right.next();
            rig.io[0][i] = l;
            rig.io[1][i] = r;
            // The input must be summed here, because processing overwrites these buffers with the
            // output.
            if (measuring)
                in += static_cast<double>(l) * l + static_cast<double>(r) * r;
        }
        rig.processBlock(static_cast<int>(n));
        if (measuring)
            for (std::size_t i = 0; i < n; ++i)
                out += static_cast<double>(rig.io[0][i]) * rig.io[0][i] +
                       static_cast<double>(rig.io[1][i]) * rig.io[1][i];
    }
    // Silent output gives minus infinity, which the search treats as too quiet.
    return 10.0 * std::log10(out / in);
}

float findVolume(ProgramValues values, const Measurement& measurement, int iterations)
{
    auto& volume = values[PluginProcess::kVolume];
    float low = 0.0f;
    float high = 1.0f;
    volume = high;
    if (levelDb(values, measurement) <= 0.0)
        return high;
    volume = low;
    if (levelDb(values, measurement) >= 0.0)
        return low;
    // The gain rises with the value, and the level with the gain.
    for (int i = 0; i < iterations; ++i)
    {
        // Low stays at or below 0 dB and high above it; the end checks established this.
        volume = 0.5f * (low + high);
        (levelDb(values, measurement) > 0.0 ? high : low) = volume;
    }
    return 0.5f * (low + high);
}

} // namespace velmora::factory
