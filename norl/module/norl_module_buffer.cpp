#include "norl/module/norl_module_buffer.h"

#include "norl/voice/norl_audiostream.h"

#include <algorithm>

namespace norl
{

void UGBuffer::handleEvent(const Event& event)
{
    if (event.type == kHostInput)
        hostInput_ = event.getBool();
}

bool UGBuffer::configure()
{
    OutputPort& out = output(0);
    if (hostInput_ && out.buffer() != nullptr)
    {
        const float* frames = out.buffer();
        // A frame that is not a number compares unequal, so it counts as sound.
        if (std::all_of(frames, frames + stream().getSubBlockLength(),
                        [](float x) { return x == 0.0f; }))
            out.markSilent();
    }
    else
    {
        // The stream writes the frames; rendering only moves the cursor on.
        keepConfiguration();
        keepOutputs();
    }
    return true;
}

void UGBuffer::render(int frames)
{
    // The stream has written the frames already.
    OutputPort& out = output(0);
    out.skip(out.isSilent() ? 1 : frames);
}

} // namespace norl
