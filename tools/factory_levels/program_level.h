#pragma once

// The loudness of one program of the ensemble on pink noise, rendered by the real process object
// and engine behind the real parameter store, and the "Volume" that gives a program the level of
// its input. The factory bank is levelled with it, and its test checks the bank with it.
#include "core/process/plugin_process.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace velmora::factory
{

/// The seven normalised (0..1) parameter values of a program, in parameter index order.
using ProgramValues = std::array<float, PluginProcess::kParameterCount>;

/// The names the parameter store gives the parameters, in index order: the attributes of a
/// program's "Parameters".
juce::StringArray parameterNames();

/// Reproducible pink noise (-3 dB per octave: the same energy in every octave from 40 Hz to
/// 20 kHz within a decibel) by the Voss-McCartney method: 16 rows of white noise, row r renewed
/// every 2^(r+1) samples on its own sample, summed with one white value per sample. About
/// -18 dBFS RMS, never above 0.85 in magnitude.
class PinkNoise
{
public:
    /// Any seed; equal seeds give equal noise.
    explicit PinkNoise(std::uint32_t seed);

    float next() noexcept;

private:
    static constexpr int kRows = 16;

    /// Uniform in -1..1.
    float white() noexcept;

    std::uint32_t state_;
    std::uint32_t counter_ = 0;
    std::array<float, kRows> rows_{};
    float sum_ = 0.0f;
};

/// How a level is measured: the program settles for `settleSeconds` (the filter, volume and
/// width ramps, the delay lines filling, voices fading in), then the output's energy is compared
/// with the input's over `seconds`. Stereo in and out, one independent pink noise per channel,
/// host blocks of `block` frames.
struct Measurement
{
    double settleSeconds;
    double seconds;
    float rate = 48000.0f;
    int block = 256;
};

/// Long enough to average over the slowest voice modulation (0.175 Hz): for levelling.
inline constexpr Measurement kLevelling{1.0, 8.0};
/// A second after half a second: for checking a levelled bank.
inline constexpr Measurement kCheck{0.5, 1.0};

/// The RMS of both output channels together over the RMS of both input channels, in dB (0 dB
/// keeps the input's level). Every value is set through the parameter store once, as when the
/// program is loaded into a fresh instance.
double levelDb(const ProgramValues& values, const Measurement& measurement);

/// The normalised "Volume" at which `values` renders at 0 dB, found by bisection to within
/// 2^-iterations; 0 or 1 when the level cannot be reached. The other values are kept.
float findVolume(ProgramValues values, const Measurement& measurement, int iterations = 16);

} // namespace velmora::factory
