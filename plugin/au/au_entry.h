#pragma once

// What the Audio Unit module exports: `VelmoraAUEntry` gives the host the table of calls for
// its instances. An instance's calls run on the host's thread, except `render` and
// `midiEvent`, which run on its render thread one at a time and never beside `initialize`.
// No call throws; each answers a status.

#include "plugin/au/au_types.h"

#include <string>
#include <vector>

namespace velmora::au
{

class Instance;

struct Interface
{
    /// Interface::kVersion of the module's build.
    std::uint32_t version;

    /// A new instance, or null when none can be made.
    Instance* (*open)();
    void (*close)(Instance* instance);

    /// `inputs` in and `outputs` out: 2 and 2, 1 and 1, or 1 and 2. kFormatNotSupported for
    /// other counts or when `maxFrames` or `sampleRate` is not positive.
    Status (*initialize)(Instance* instance, double sampleRate, std::uint32_t maxFrames,
                         std::uint32_t inputs, std::uint32_t outputs);
    /// One block, channels as initialised; kUninitialized before `initialize`,
    /// kTooManyFramesToProcess beyond its `maxFrames`.
    Status (*render)(Instance* instance, std::uint32_t frames, const float* const* inputs,
                     float* const* outputs);
    /// A MIDI message for the next block, at frame `offset` of it.
    Status (*midiEvent)(Instance* instance, std::uint32_t status, std::uint32_t data1,
                        std::uint32_t data2, std::uint32_t offset);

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
