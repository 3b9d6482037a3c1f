#pragma once

#include "norl/module/norl_module.h"
#include "norl/module/norl_module_filter_control.h"

#include <cstdint>

namespace norl
{

class Tuner;

/// Two cascaded state-variable sections, each fed the sum of its last two
/// inputs, whose coefficients are blended from tables indexed by tenths of
/// the normalised cutoff (2 f / rate) and of the resonance (0 to 0.98).
/// Input 0 is the signal, input 1 the normalised pitch (through the
/// stream's tuner), input 2 the resonance. Event 15 picks the type: 0
/// lowpass, 1 highpass, 2 bandpass; other values change only the output
/// gain, which is 0.24 / (4 res + 1) for the lowpass and 0.24 / (2 res + 1)
/// otherwise.
///
/// A varying pitch slews by at most 0.0085 per frame. The output goes silent
/// from the third 256-frame sub-block of silent input. States that are not
/// finite are cleared at the start of the next host block.
class UGDLFilter final : public Module
{
public:
    UGDLFilter() : Module(3, 1) { setBeginBlockFlag(); }

    void handleEvent(const Event& event) override;
    void beginBlock() override;
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;
    void reset() override;

private:
    using Control = filter_control::Control;

    /// Which state feeds section 2, and which of section 2 is the output.
    enum class Tap : std::uint8_t
    {
        lowpass,
        highpass,
        bandpass,
    };

    struct Coefficients
    {
        float g = 0.0f; ///< output gain
        float f1 = 0.0f;
        float q1 = 0.0f;
        float f2 = 0.0f;
        float q2 = 0.0f;
        float previousCutoff = 0.0f;
        float previousResonance = 0.0f;
        /// False until the first update, which then always computes.
        bool made = false;
    };

    struct Sections
    {
        float in1 = 0.0f; ///< previous input of section 1
        float in2 = 0.0f; ///< previous input of section 2
        float lp1 = 0.0f;
        float bp1 = 0.0f;
        float lp2 = 0.0f;
        float bp2 = 0.0f;
    };

    template <Control C, Tap T> void run(int frames, float* __restrict out);
    template <Control C> void runTap(int frames, float* out);
    void runOneFrame(float* out);
    float gainFor(float resonance) const noexcept;

    Coefficients coefficients_;
    Sections sections_;
    Tap tap_ = Tap::lowpass;
    float pitch_ = 0.0f;
    const Tuner* tuner_ = nullptr;
    std::int32_t type_ = 0;
    bool checkStates_ = true;
    Control control_ = Control::constant;
    int countdown_ = 0;
    int controlPeriod_ = 0;
    int silentFrames_ = 0;
    float rate_ = 0.0f;
};

} // namespace norl
