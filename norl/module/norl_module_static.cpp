/*
 * Emits one event-set value as an unchanging signal; configure() compares it with the epsilon, and
 * render() writes the value or skips the port according to that mark.
 */
#include "norl/module/norl_module_static.h"

#include <cmath>

namespace norl
{

void UGStatic::handleEvent(const Event& event)
{
    if (event.type == kValue)
        value_ = event.floatValue;
}

bool UGStatic::configure()
{
    OutputPort& out = output(0);
    out.markConstant();
    if (std::fabs(value_) <= kEventEpsilon)
        out.markSilent();
    keepConfiguration();
    keepOutputs();
    return true;
}

void UGStatic::render(int)
{
    OutputPort& out = output(0);
    if (out.isSilent())
        out.skip();
    else
        out.write(value_);
}

} // namespace norl
