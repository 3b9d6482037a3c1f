#pragma once

// What the Audio Unit module exports: `VelmoraAUEntry` gives the host the table of calls for
// its instances. An instance's calls run on the host's thread, except `render` and
// `midiEvent`, which run on its render thread one at a time and never beside `initialize`.
// No call throws; each answers a status. The calls shared with the other format module
// (ModuleCalls) answer kNoError, kFormatNotSupported, kUninitialized, kTooManyFramesToProcess,
// and kFailedInitialization for an initialisation that fails otherwise.

#include "plugin/au/au_types.h"
#include "plugin/module_calls.h"

#include <string>
#include <vector>

namespace velmora::au
{

class JuceAU;
/// What the host holds for an instance.
using Instance = JuceAU;

struct Interface : ModuleCalls<Instance, Status>
{
    Status (*getParameterInfo)(Instance* instance, Scope scope, ParameterId id,
                               ParameterInfo* info);
    /// The value in display units.
    Status (*getParameter)(Instance* instance, ParameterId id, Scope scope, Element element,
                           float* value);
    /// Sets the value in display units, applied at the start of the next block.
    Status (*setParameter)(Instance* instance, ParameterId id, Scope scope, Element element,
                           float value, std::uint32_t bufferOffset);
    /// The texts of the steps from trunc(minimum) to trunc(maximum); a null `strings` asks
    /// nothing and answers kNoError.
    Status (*getParameterValueStrings)(Instance* instance, Scope scope, ParameterId id,
                                       std::vector<std::string>* strings);

    Status (*saveState)(Instance* instance, ClassInfo* classInfo);
    Status (*restoreState)(Instance* instance, const ClassInfo* classInfo);

    static constexpr std::uint32_t kVersion = 1;
};

} // namespace velmora::au

extern "C"
{
    /// The module's one exported symbol.
    __attribute__((visibility("default"))) const velmora::au::Interface* VelmoraAUEntry();
}
