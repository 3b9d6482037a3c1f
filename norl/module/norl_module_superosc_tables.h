#pragma once

#include <complex>
#include <vector>

namespace norl
{

/// The band-limited corrections of UGSuperOsc, shared by every instance.
///
/// Both tables lie on one grid: 72 frames of 64 points each, point k being
/// k/64 frames into the window. The ideal discontinuity sits at point 256,
/// 4 frames in: a correction begins 4 frames before the plain waveform that
/// it smooths reaches the output.
struct BandLimitedTables
{
    static constexpr int kPointsPerFrame = 64;
    static constexpr int kFrames = 72;
    static constexpr int kPoints = kFrames * kPointsPerFrame; // 4608
    static constexpr int kStepPoint = 256;
    /// Points below this and from the ends on are exactly 0.
    static constexpr int kFirstPoint = 44;
    static constexpr int kStepEnd = 4577;
    static constexpr int kRampEnd = 4569;

    /// The band-limited unit step minus the ideal one, and its rise to the
    /// next point; at point 255 the rise leaves out the unit jump.
    struct StepPoint
    {
        float value;
        float slope;
    };

    StepPoint step[kPoints];
    /// The band-limited ramp minus the ideal one, in frames, for a change of
    /// slope of 1 per frame; the last entry is a closing 0 for interpolation.
    float ramp[kPoints + 1];
};

/// Built on first use (UGSuperOsc's constructor calls it during set-up) and
/// read-only afterwards; safe to call from any thread.
const BandLimitedTables& bandLimitedTables();

/// In-place discrete Fourier transform of a power-of-two number of points;
/// the inverse one divides by the size.
void fourierTransform(std::vector<std::complex<double>>& data, bool inverse);

} // namespace norl
