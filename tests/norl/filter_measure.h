#pragma once

// Measuring a filter by what it does to a steady sine.
#include "module_harness.h"
#include "norl/voice/norl_tuner.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <vector>

namespace norl::test
{

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr float kRate = 48000.0f;

inline std::vector<float> sine(double hz, int frames, double rate = kRate, double amplitude = 0.5)
{
    std::vector<float> x(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(amplitude *
                                  std::sin(2.0 * kPi * hz * static_cast<double>(i) / rate));
    return x;
}

/// The frequency the stream's default tuner gives a pitch.
inline double tunedHz(float pitch)
{
    return Tuner_Standard{}.toHz(pitch);
}

inline double dB(double gain)
{
    return 20.0 * std::log10(gain);
}

/// A filter of type `type` with constant pitch and resonance.
struct Tuning
{
    int module;
    std::int32_t type;
    float pitch;
    float resonance = 0.0f;
};

inline std::unique_ptr<ModuleHarness> makeFilter(const Tuning& tuning, float rate = kRate)
{
    ModuleHarness::Options options;
    options.sampleRate = rate;
    auto h = std::make_unique<ModuleHarness>(tuning.module, options);
    h->send(Event().initFilterType(tuning.type));
    h->feedConstant(1, tuning.pitch).feedConstant(2, tuning.resonance);
    return h;
}

/// The complex amplitude of `y` at `hz` over `length` frames from `from`.
inline std::complex<double> amplitudeAt(const std::vector<float>& y, double hz, double rate,
                                        int from, int length)
{
    std::complex<double> sum;
    for (int i = from; i < from + length; ++i)
        sum += static_cast<double>(y[static_cast<std::size_t>(i)]) *
               std::polar(1.0, -2.0 * kPi * hz * i / rate);
    return sum;
}

/// The gain at `hz`: a sine runs through the filter until it has settled,
/// then input and output are compared over a whole number of half periods
/// (at least 16 of them), which keeps the projection free of leakage.
inline double gainAt(ModuleHarness& h, double hz, double rate = kRate)
{
    const int settle = static_cast<int>(rate * 0.2);
    const long halves = std::max(16L, std::lround(2.0 * hz * 4000.0 / rate));
    const int length =
        static_cast<int>(std::lround(static_cast<double>(halves) * rate / (2.0 * hz)));
    const std::vector<float> x = sine(hz, settle + length, rate);
    h.feed(0, x);
    const std::vector<float> y = h.render0(settle + length, 256);
    return std::abs(amplitudeAt(y, hz, rate, settle, length)) /
           std::abs(amplitudeAt(x, hz, rate, settle, length));
}

inline double gainAt(const Tuning& tuning, double hz, float rate = kRate)
{
    return gainAt(*makeFilter(tuning, rate), hz, rate);
}

} // namespace norl::test
