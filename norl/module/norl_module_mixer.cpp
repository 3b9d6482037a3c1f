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
            entries_[static_cast<std::size_t>(count_++)] = {in.cursor(), in.stride()};
    }
    OutputPort& out = output(0);
    if (count_ == 0)
        out.markSilent();
    out.markVarying();
    return true;
}

void UGMixer::render(int frames)
{
    OutputPort& out = output(0);
    if (count_ == 0)
    {
        out.skip();
        return;
    }
    float* __restrict sum = out.take(frames);
    // One pass per input keeps every loop free of tests; adding input after
    // input is the same left-to-right order as summing each frame at once.
    for (int e = 0; e < count_; ++e)
    {
        Entry& entry = entries_[static_cast<std::size_t>(e)];
        const float* __restrict in = entry.read;
        if (entry.stride == 0)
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
            // Frame-by-frame rendering (inside a cycle) reads on from here.
            entry.read += frames;
        }
    }
}

} // namespace norl
