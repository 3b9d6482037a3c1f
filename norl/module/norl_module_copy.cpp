/*
 * Mirrors the input's state onto the output in configure; render then does the least that state
 * allows: skip, write one value or copy the frames.
 */
#include "norl/module/norl_module_copy.h"

#include <algorithm>

namespace norl
{

bool UGCopy::configure()
{
    const InputPort& in = input(0);
    OutputPort& out = output(0);
    out.markLike(in);
    return true;
}

void UGCopy::render(int frames)
{
    InputPort& in = input(0);
    OutputPort& out = output(0);
    if (out.isSilent())
        out.skip();
    else if (out.isConstant())
        out.write(in.value());
    else
        std::copy_n(in.take(frames), frames, out.take(frames));
}

void UGCopy::renderOneFrame()
{
    output(0).write(input(0).next() + kDenormalGuard);
}

} // namespace norl
