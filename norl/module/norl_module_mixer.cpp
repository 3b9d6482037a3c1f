#include "norl/module/norl_module_mixer.h"

namespace norl
{

bool UGMixer::configure()
{
    count_ = 0;
    for (int i = 0; i < kInputs; ++i)
    {
        InputPort& in = input(i);
        if (!in.isSilent())
            entries_[static_cast<std::size_t>(count_++)] = &in;
    }
    OutputPort& out = output(0);
    if (count_ == 0)
        out.markSilent();
    out.markVarying();
    keepConfiguration();
    return true;
}

[[gnu::flatten]] void UGMixer::render(int frames)
{
    renderFrames<true>(frames);
}

void UGMixer::renderOneFrame()
{
    renderFrames<false>(1);
}

template <bool FromStart> void UGMixer::renderFrames(int frames)
{
    OutputPort& out = output(0);
    if (count_ == 0)
    {
        out.skip();
        return;
    }
    float* __restrict sum = FromStart ? out.takeFromStart(frames) : out.take(frames);
    // One pass per input keeps every loop free of tests; adding input after
    // input is the same left-to-right order as summing each frame at once.
    for (int e = 0; e < count_; ++e)
    {
        InputPort& port = *entries_[static_cast<std::size_t>(e)];
        const float* __restrict in = FromStart ? port.takeFromStart(frames) : port.take(frames);
        if (port.isConstant())
        {
            const float c = in[0];
            if (e == 0)
                for (int i = 0; i < frames; ++i)
                    sum[i] = c;
            else
                for (int i = 0; i < frames; ++i)
                    sum[i] += c;
        }
        else
        {
            if (e == 0)
                for (int i = 0; i < frames; ++i)
                    sum[i] = in[i];
            else
                for (int i = 0; i < frames; ++i)
                    sum[i] += in[i];
        }
    }
}

} // namespace norl
