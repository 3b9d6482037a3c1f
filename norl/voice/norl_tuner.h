#pragma once

#include <memory>

namespace norl
{

/// Converts the engine's normalised pitch into Hz. Each 1/64 of pitch is a
/// semitone; the plug-in's display of its cutoffs uses the same curve.
class Tuner
{
public:
    virtual ~Tuner() = default;
    virtual float toHz(float pitch) const noexcept = 0;
};

/// 440 * 2^((64p - 5) / 12): p = 0 is 329.63 Hz.
class Tuner_Standard final : public Tuner
{
public:
    float toHz(float pitch) const noexcept override;
};

/// One octave above Tuner_Standard.
class Tuner_Standard_C5 final : public Tuner
{
public:
    float toHz(float pitch) const noexcept override;
};

/// 2^x by the mantissa trick and a cubic, in 32-bit float arithmetic.
float fastExp2(float x) noexcept;

/// Kind 0 standard, 1 one octave up; any other kind gives none.
std::unique_ptr<Tuner> createTuner(int kind);

} // namespace norl
