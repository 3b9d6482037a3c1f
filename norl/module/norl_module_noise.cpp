#include "norl/module/norl_module_noise.h"

#include <atomic>

namespace norl
{

namespace
{

/// Shared by every stream of the process; modules may be created on any
/// thread.
std::atomic<std::uint32_t> nextSeed{UGNoise::kFirstSeed};

} // namespace

UGNoise::UGNoise() : UGNoise(nextSeed.fetch_add(1)) {}

void UGNoise::handleEvent(const Event& event)
{
    if (event.type == kNoiseOption)
        markVarying_ = event.getBool();
}

bool UGNoise::configure()
{
    if (markVarying_)
        output(0).markVarying();
    return true;
}

void UGNoise::render(int frames)
{
    float* __restrict out = output(0).take(frames);
    std::uint32_t state = state_;
    for (int i = 0; i < frames; ++i)
    {
        state = state * 69069u + 1u; // modulo 2^32
        if (state == 0xFFFFFFFFu)
            state = 0;
        // The state read as signed, converted to float, then scaled.
        out[i] = static_cast<float>(static_cast<std::int32_t>(state)) * 0x1p-31f;
    }
    state_ = state;
}

} // namespace norl
