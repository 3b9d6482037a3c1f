#pragma once

#include "norl/module/norl_module.h"
#include "norl/module/norl_module_filter_control.h"

#include <cstdint>

namespace norl
{

class Tuner;

/// A first-order lowpass or highpass (bilinear transform of a one-pole at
/// the tuned frequency) or a two-zero notch. Input 0 is the signal, input 1
/// the normalised pitch (through the stream's tuner), input 2 the notch's
/// resonance, the radius of its zeros (clamped to 1; 0 or less passes the
/// signal). Event 15 picks the type: 0 lowpass, 1 highpass, 3 notch; any
/// other value keeps the section in use, and a first-order section then
/// works as a highpass.
///
/// A varying pitch slews by at most 0.0085 per frame; a constant one is
/// taken once per sub-block; an unmarked one once per control period. The
/// output goes silent from the second 256-frame sub-block of silent input.
class UGGenFilter final : public Module
{
public:
    UGGenFilter() : Module(3, 1) { setRendersWholeSubBlocks(); }

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;
    void reset() override;

private:
    using Control = filter_control::Control;

    enum class Section : std::uint8_t
    {
        firstOrder,
        twoZero,
    };

    /// The section's coefficients and its two states: for the first order
    /// s1 is the last input and s2 the last output, for the two-zero section
    /// both hold inputs.
    struct Filter
    {
        float c0 = 0.0f;
        float c1 = 0.0f;
        float c2 = 0.0f;
        float s1 = 0.0f;
        float s2 = 0.0f;
        /// The angular frequency the first-order coefficients were made for.
        float previousW = kUnmade;
    };

    /// Far from any angular frequency, so that the next update recomputes.
    static constexpr float kUnmade = -1000.0f;

    /// From the start of the sub-block, or frame by frame from the cursors.
    template <Control C, Section S, bool FromStart> void run(int frames, float* __restrict out);
    template <Control C, bool FromStart> void runSection(int frames, float* out);
    [[gnu::noinline]] void renderAny(int frames);
    /// A sound state again after a frame that was not finite.
    void recoverIfNotFinite() noexcept;
    void clearFilter() noexcept;

    int silentFrames_ = 0;
    float pitch_ = 0.0f;
    float resonance_ = 0.0f;
    const Tuner* tuner_ = nullptr;
    std::int32_t type_ = 0;
    Section section_ = Section::firstOrder;
    Filter filter_;
    Control control_ = Control::constant;
    int countdown_ = 0;
    int controlPeriod_ = 0;
    /// The sample rate of this sub-block, and the one the coefficients were
    /// made for.
    float rate_ = 0.0f;
    float filterRate_ = 0.0f;
    /// The pitch and tuner the coefficients of a constant pitch were last made from; no tuner
    /// while they are to be made again.
    float coefficientPitch_ = 0.0f;
    const Tuner* coefficientTuner_ = nullptr;
};

} // namespace norl
