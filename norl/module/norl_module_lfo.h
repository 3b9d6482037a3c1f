#pragma once

#include "norl/module/norl_module.h"

#include <cstdint>

namespace norl
{

/// Shapes a phase (0 to 1, normally a phasor's) into a wave between -1 and
/// 1, chosen by event 30. The saw and the square glide towards their target
/// from the last output, so a jump of the phase never makes a step.
/// A silent phase gives a silent output, a constant one a constant output;
/// the smoothing still runs once per frame in either case.
class UGLFO final : public Module
{
public:
    enum Waveform : std::int32_t
    {
        kSaw = 0,
        kSine = 1,
        kTriangle = 3,
        kSquare = 4
    };

    UGLFO() : Module(1, 1) { setRendersWholeSubBlocks(); }

    void bindPorts() override;
    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;

private:
    /// Calls `use` with the shape type of the current waveform.
    template <typename Use> void withShape(Use&& use) const;
    template <typename Shape> void renderShape(int frames);
    void keepStateFinite() noexcept;

    std::int32_t waveform_ = kTriangle;
    /// The last output: the starting point of the saw's and square's glide.
    float last_ = 0.0f;
};

} // namespace norl
