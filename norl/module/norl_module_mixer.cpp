/*
 * Adds the inputs that are not silent into one output, frame by frame. The configuration step
 * gathers them in port order and notes whether they all vary; both render paths then rely on that
 * list, so it must be rebuilt before rendering whenever an input's state changes. Whole sub-blocks
 * of two or more varying inputs take a direct pointer loop, while other cases and single frames go
 * through the shared reader template.
 */
#include "norl/module/norl_module_mixer.h"

#include "norl/module/norl_readers.h"

namespace norl
{

bool UGMixer::configure()
{
    // Entries at or past the count keep pointers from an earlier configuration, or null, so every
    // loop must stop at the count.
    count_ = 0;
    varyingOnly_ = true;
    for (int i = 0; i < kInputs; ++i)
    {
        InputPort& in = input(i);
        if (!in.isSilent())
        {
            entries_[static_cast<std::size_t>(count_++)] = &in;
            varyingOnly_ = varyingOnly_ && !in.isConstant();
        }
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
    // The common case, every input that is not silent varying, with the pointers at hand.
    if (varyingOnly_ && count_ >= 2)
    {
        float* __restrict sum = output(0).buffer();
        // Indexing a[i] for each frame is valid only for varying inputs; a constant one is read
        // with stride 0 and needs the readers.
        const float* __restrict a = entries_[0]->start();
        const float* __restrict b = entries_[1]->start();
        for (int i = 0; i < frames; ++i)
            sum[i] = a[i] + b[i];
        // With five entries, 0 and 1 start the sum, one pass adds 2 and 3, and the tail adds 4.
        int e = 2;
        for (; e + 1 < count_; e += 2)
        {
            const float* __restrict c = entries_[static_cast<std::size_t>(e)]->start();
            const float* __restrict d = entries_[static_cast<std::size_t>(e) + 1]->start();
            // Float addition is not associative: 1e8, -1e8 and 1 give 1 from left to right, but 0
            // if the last two are added first.
            for (int i = 0; i < frames; ++i)
                sum[i] = sum[i] + c[i] + d[i];
        }
        if (e < count_)
        {
            const float* __restrict c = entries_[static_cast<std::size_t>(e)]->start();
            for (int i = 0; i < frames; ++i)
                sum[i] += c[i];
        }
        return;
    }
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
    // Two inputs a pass keep every loop free of tests; (sum + a) + b adds input after input,
    // the same left-to-right order as summing each frame at once.
    auto read = [&](int e) -> InputPort& { return *entries_[static_cast<std::size_t>(e)]; };
    int e = 0;
    // A lone input is copied here because entry 1 would be stale or null.
    if (count_ == 1)
    {
        withReaders(frames, readFrom<FromStart>(read(0)),
                    [&](auto a)
                    {
                        for (int i = 0; i < frames; ++i)
                            sum[i] = a[i];
                    });
        return;
    }
    withReaders(frames, readFrom<FromStart>(read(0)), readFrom<FromStart>(read(1)),
                [&](auto a, auto b)
                {
                    // Assigning rather than adding overwrites whatever the output buffer held
                    // before.
                    for (int i = 0; i < frames; ++i)
                        sum[i] = a[i] + b[i];
                });
    for (e = 2; e + 1 < count_; e += 2)
        withReaders(frames, readFrom<FromStart>(read(e)), readFrom<FromStart>(read(e + 1)),
                    [&](auto a, auto b)
                    {
                        for (int i = 0; i < frames; ++i)
                            sum[i] = sum[i] + a[i] + b[i];
                    });
    if (e < count_)
        withReaders(frames, readFrom<FromStart>(read(e)),
                    [&](auto a)
                    {
                        for (int i = 0; i < frames; ++i)
                            sum[i] += a[i];
                    });
}

} // namespace norl
