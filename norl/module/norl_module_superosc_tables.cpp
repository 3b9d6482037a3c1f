// How the correction tables are made (once, in double precision):
//
// 1. Prototype: a low-pass impulse of 4533 points (70.8 frames at 64 points
//    per frame), a sinc with its cut-off at 0.461 of the frame rate (0.922 of
//    the Nyquist frequency), shaped by a Blackman-family window
//    0.416 - 0.5 cos(2 pi n / N) + 0.084 cos(4 pi n / N), and scaled to unit
//    sum. The response is flat to 0.40 of the frame rate and 2 dB down at
//    0.45; it lies 77 dB down at 0.5 and more than 87 dB down from 0.55 on.
// 2. Minimum phase: the same magnitude response with its energy as early as
//    it can be, through the real cepstrum on a 65536-point transform
//    (log magnitude, inverse transform, causal folding, forward transform,
//    complex exponential). This puts the step's overshoot after the edge and
//    lets a correction start only 3.3 frames before the ideal edge.
// 3. Placement: the impulse is delayed, by a fraction of a point if needed,
//    so that its centre of mass lies exactly on point 256. Then the
//    band-limited ramp and the ideal one run parallel after the window, and
//    the ramp residual ends at 0 rather than at a small constant offset. The
//    impulse then starts at point 44 and has died away by point 4577; it is
//    cut to that span and scaled back to unit sum.
// 4. The step is the running integral of the impulse (trapezoidal, so that
//    point k holds the integral up to k itself) and the ramp the running
//    integral of the step, divided by 64 to count in frames; each table holds
//    the band-limited curve minus the ideal one.
//
// The shape was chosen by its measured values: the step is 0.358 at the
// ideal edge and peaks at 1.2200 1.69 frames later; the ramp residual peaks
// at 0.180 on the edge and dips to -0.143 one frame after it.
#include "norl/module/norl_module_superosc_tables.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <numbers>

namespace norl
{
namespace
{

using Complex = std::complex<double>;
using Tables = BandLimitedTables;

constexpr int kTaps = Tables::kStepEnd - Tables::kFirstPoint; // 4533
constexpr double kCutoff = 0.922;                             // relative to the Nyquist frequency
constexpr double kWindowAlpha = 0.168;
constexpr int kTransformSize = 1 << 16;
/// Below this the prototype's spectrum is rounding noise.
constexpr double kMagnitudeFloor = 1e-16;
constexpr int kPlacementRounds = 3;

constexpr double kPi = std::numbers::pi;

double prototype(int n)
{
    const double t = (n - (kTaps - 1) / 2.0) / Tables::kPointsPerFrame;
    const double x = kPi * kCutoff * t;
    const double sinc = x == 0.0 ? 1.0 : std::sin(x) / x;
    const double phase = 2.0 * kPi * n / (kTaps - 1);
    const double window = (1.0 - kWindowAlpha) / 2.0 - 0.5 * std::cos(phase) +
                          kWindowAlpha / 2.0 * std::cos(2.0 * phase);
    return kCutoff * sinc * window;
}

/// The minimum-phase spectrum of the prototype, and the delay of its
/// impulse's centre of mass in points.
std::vector<Complex> minimumPhaseSpectrum(double& centre)
{
    std::vector<Complex> data(kTransformSize);
    double sum = 0.0;
    for (int n = 0; n < kTaps; ++n)
        sum += prototype(n);
    for (int n = 0; n < kTaps; ++n)
        data[static_cast<std::size_t>(n)] = prototype(n) / sum;
    fourierTransform(data, false);
    for (Complex& bin : data)
        bin = std::log(std::max(std::abs(bin), kMagnitudeFloor));
    fourierTransform(data, true);

    // Folding the real cepstrum onto positive times makes it causal.
    constexpr std::size_t half = kTransformSize / 2;
    centre = 0.0;
    data[0] = data[0].real();
    for (std::size_t n = 1; n < half; ++n)
    {
        data[n] = 2.0 * data[n].real();
        centre += static_cast<double>(n) * data[n].real();
    }
    data[half] = data[half].real();
    std::fill(data.begin() + half + 1, data.end(), Complex{});
    fourierTransform(data, false);
    for (Complex& bin : data)
        bin = std::exp(bin);
    return data;
}

/// The impulse delayed by `delay` points, cut to its span, at unit sum.
void placeImpulse(const std::vector<Complex>& spectrum, double delay, std::vector<Complex>& work,
                  double* impulse)
{
    for (int k = 0; k < kTransformSize; ++k)
    {
        const int frequency = k <= kTransformSize / 2 ? k : k - kTransformSize;
        const double angle = -2.0 * kPi * frequency * delay / kTransformSize;
        work[static_cast<std::size_t>(k)] =
            spectrum[static_cast<std::size_t>(k)] * std::polar(1.0, angle);
    }
    fourierTransform(work, true);
    double sum = 0.0;
    for (int k = 0; k <= Tables::kPoints; ++k)
    {
        const bool inside = k >= Tables::kFirstPoint && k < Tables::kStepEnd;
        impulse[k] = inside ? work[static_cast<std::size_t>(k)].real() : 0.0;
        sum += impulse[k];
    }
    for (int k = 0; k <= Tables::kPoints; ++k)
        impulse[k] /= sum;
}

/// Running integrals: the band-limited step and the ramp residual in frames.
void integrate(const double* impulse, double* step, double* ramp)
{
    double below = 0.0;
    double stepBelow = 0.0;
    for (int k = 0; k <= Tables::kPoints; ++k)
    {
        step[k] = below + impulse[k] / 2.0;
        below += impulse[k];
        const double integral = stepBelow + step[k] / 2.0;
        stepBelow += step[k];
        const double ideal = std::max(0, k - Tables::kStepPoint);
        ramp[k] = (integral - ideal) / Tables::kPointsPerFrame;
    }
}

void fill(Tables& tables)
{
    constexpr int points = Tables::kPoints + 1;
    std::vector<double> impulse(points), step(points), ramp(points);
    std::vector<Complex> work(kTransformSize);
    double centre = 0.0;
    const std::vector<Complex> spectrum = minimumPhaseSpectrum(centre);

    // Cutting the impulse to its span moves its centre a little: measure
    // what is left of the ramp after the window and delay by that again.
    double delay = Tables::kStepPoint - centre;
    for (int round = 0; round < kPlacementRounds; ++round)
    {
        placeImpulse(spectrum, delay, work, impulse.data());
        integrate(impulse.data(), step.data(), ramp.data());
        delay += ramp[Tables::kRampEnd - 1] * Tables::kPointsPerFrame;
    }

    auto stepValue = [&](int k)
    {
        if (k < Tables::kFirstPoint || k >= Tables::kStepEnd)
            return 0.0;
        return step[static_cast<std::size_t>(k)] - (k >= Tables::kStepPoint ? 1.0 : 0.0);
    };
    for (int k = 0; k < Tables::kPoints; ++k)
    {
        const double slope = k == Tables::kStepPoint - 1 ? step[static_cast<std::size_t>(k) + 1] -
                                                               step[static_cast<std::size_t>(k)]
                                                         : stepValue(k + 1) - stepValue(k);
        tables.step[k] = {static_cast<float>(stepValue(k)), static_cast<float>(slope)};
    }
    for (int k = 0; k <= Tables::kPoints; ++k)
    {
        const bool inside = k >= Tables::kFirstPoint && k < Tables::kRampEnd;
        tables.ramp[k] = inside ? static_cast<float>(ramp[static_cast<std::size_t>(k)]) : 0.0f;
    }
}

} // namespace

void fourierTransform(std::vector<std::complex<double>>& data, bool inverse)
{
    const std::size_t size = data.size();
    if (size < 2)
        return;
    for (std::size_t i = 1, j = 0; i < size; ++i)
    {
        std::size_t bit = size >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    // Twiddles straight from cos and sin, not by repeated multiplication,
    // which would lose a digit every few stages.
    std::vector<Complex> twiddle(size / 2);
    const double sign = inverse ? 1.0 : -1.0;
    for (std::size_t k = 0; k < size / 2; ++k)
        twiddle[k] =
            std::polar(1.0, sign * 2.0 * kPi * static_cast<double>(k) / static_cast<double>(size));
    for (std::size_t length = 2; length <= size; length <<= 1)
    {
        const std::size_t half = length / 2;
        const std::size_t stride = size / length;
        for (std::size_t start = 0; start < size; start += length)
            for (std::size_t k = 0; k < half; ++k)
            {
                const Complex odd = data[start + k + half] * twiddle[k * stride];
                data[start + k + half] = data[start + k] - odd;
                data[start + k] += odd;
            }
    }
    if (inverse)
        for (Complex& value : data)
            value /= static_cast<double>(size);
}

const BandLimitedTables& bandLimitedTables()
{
    static const BandLimitedTables* const tables = []
    {
        static BandLimitedTables built{};
        try
        {
            fill(built);
        }
        catch (const std::bad_alloc&)
        {
            // Without memory for the transforms the tables stay 0: the
            // oscillator then plays its plain, aliased waveform.
            built = BandLimitedTables{};
        }
        return &built;
    }();
    return *tables;
}

} // namespace norl
