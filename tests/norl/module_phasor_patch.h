#pragma once

#include "norl/module/norl_module_types.h"
#include "norl/voice/norl_audiostream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace norl::test
{

/// A phasor inside a feedback cycle: its phase plus a constant c (a UG2Add)
/// drives input `cycleInput`; any other input reads a UGStatic at `other`.
/// Renders frame by frame, as every cycle does, and records what the phasor
/// read on the cycle's input, so that the same frames can be replayed to a
/// phasor outside any cycle.
struct PhasorInACycle
{
    static constexpr std::int32_t kPhasor = 1;
    static constexpr std::int32_t kAdd = 2;
    static constexpr std::int32_t kStatic = 3;

    AudioStream stream;
    std::vector<float> phase, increment, sum;

    PhasorInACycle(int type, int cycleInput, float c, float other)
    {
        stream.addModule(type, kPostChain, kPhasor);
        stream.addModule(kType2Add, kPostChain, kAdd);
        stream.connect(kPostChain, kPhasor, 0, kPostChain, kAdd, 0);
        stream.connect(kPostChain, kAdd, 0, kPostChain, kPhasor, cycleInput);
        if (stream.getModule(kPostChain, kPhasor)->inputCount() > 1)
        {
            stream.addModule(kTypeStatic, kPostChain, kStatic);
            stream.connect(kPostChain, kStatic, 0, kPostChain, kPhasor, 1 - cycleInput);
        }
        stream.setOutputChannelCount(3);
        const std::int32_t sources[3][2] = {{kPhasor, 0}, {kPhasor, 1}, {kAdd, 0}};
        for (int channel = 0; channel < 3; ++channel)
        {
            stream.mapOutput(channel, sources[channel][0], sources[channel][1]);
            stream.setOutputChannelEnabled(channel, true);
        }
        stream.setSampleRate(48000.0f);
        stream.start();
        pending_ = {Event().initValue(c).targetPostChain(kAdd),
                    Event().initValue(other).targetPostChain(kStatic)};
    }

    void render(int frames, int block)
    {
        for (auto* v : {&phase, &increment, &sum})
            v->resize(static_cast<std::size_t>(frames));
        for (int done = 0; done < frames; done += block)
        {
            float* outputs[] = {phase.data() + done, increment.data() + done, sum.data() + done};
            stream.process(nullptr, outputs, std::min(block, frames - done), pending_, false);
            pending_.clear();
        }
        ASSERT_TRUE(stream.getModule(kPostChain, kPhasor)->isInFeedback());
    }

    /// The frames the phasor read on its cycle input: the sum of the same
    /// frame when the adder renders first, else that of the frame before.
    std::vector<float> cycleInputFrames() const
    {
        if (stream.getChain(kPostChain)->orderedModule(0)->moduleId() == kAdd)
            return sum;
        std::vector<float> delayed{0.0f};
        delayed.insert(delayed.end(), sum.begin(), sum.end() - 1);
        return delayed;
    }

private:
    std::vector<Event> pending_;
};

/// Distance between two phases on the cycle, so that 0.9999999 and 0 are close.
inline float phaseDistance(float a, float b)
{
    const float d = std::fabs(a - b);
    return std::isnan(d) ? INFINITY : std::min(d, 1.0f - d);
}

inline bool inUnitRange(const std::vector<float>& frames)
{
    for (const float f : frames)
        if (!(f >= 0.0f && f < 1.0f))
            return false;
    return true;
}

} // namespace norl::test
