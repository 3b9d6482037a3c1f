#pragma once

// What the RTAS module exports: `VelmoraRTASEntry` gives the host the table of calls for its
// instances. An instance's calls run on the host's thread, except `render` and `midiEvent`,
// which run on its render thread one at a time and never beside `initialize`. No call throws;
// each answers a status. The calls shared with the other format module (ModuleCalls) answer
// kNoError, kFormatNotSupported, kUninitialized, kTooManyFrames, and kFailed for an
// initialisation that fails otherwise.

#include "plugin/module_calls.h"
#include "plugin/rtas/rtas_types.h"

#include <string>

namespace velmora::rtas
{

/// What the host holds for an instance.
class Instance;

struct Interface : ModuleCalls<Instance, Status>
{
    /// The processor's own parameters.
    std::uint32_t (*parameterCount)(Instance* instance);
    Status (*parameterName)(Instance* instance, std::uint32_t index, std::string* name);
    /// Normalised, 0 to 1.
    Status (*getParameter)(Instance* instance, std::uint32_t index, float* normalised);
    /// Normalised, 0 to 1; applied at the start of the next block.
    Status (*setParameter)(Instance* instance, std::uint32_t index, float normalised);
    /// The value as the plug-in writes it, e.g. "50 %".
    Status (*parameterText)(Instance* instance, std::uint32_t index, std::string* text);

    /// The chunk's bytes; kUnknownChunk for any chunk but kPluginChunk.
    Status (*getChunk)(Instance* instance, ChunkId id, std::string* chunk);
    Status (*setChunk)(Instance* instance, ChunkId id, const std::string* chunk);

    static constexpr std::uint32_t kVersion = 1;
};

} // namespace velmora::rtas

extern "C"
{
    /// The module's one exported symbol.
    __attribute__((visibility("default"))) const velmora::rtas::Interface* VelmoraRTASEntry();
}
