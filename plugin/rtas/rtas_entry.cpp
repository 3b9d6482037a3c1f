// The RTAS module's entry: the host's calls, each kept from throwing.
#include "plugin/rtas/rtas_entry.h"

#include "plugin/format_entry.h"
#include "plugin/rtas/rtas_format.h"

namespace velmora::rtas
{

/// One RTAS instance; its host sees JUCE's normalised parameters.
class Instance final : public FormatInstance
{
public:
    Instance() : FormatInstance(kRtasFormat) {}

    /// The parameter at `index`; null beyond the processor's parameters.
    juce::AudioProcessorParameter* parameter(std::uint32_t index)
    {
        const auto& parameters = processor().getParameters();
        if (index >= static_cast<std::uint32_t>(parameters.size()))
            return nullptr;
        return parameters[static_cast<int>(index)];
    }
};

namespace
{

/// What the calls shared with the other format module answer.
constexpr StatusCodes<Status> kCodes{kNoError, kFormatNotSupported, kUninitialized, kTooManyFrames,
                                     kFailed};

/// Runs `call` on the parameter `index` of `instance`; kInvalidParameter when there is none,
/// kFailed for a null instance or an exception.
template <typename Call>
Status withParameter(Instance* instance, std::uint32_t index, Call&& call) noexcept
{
    return guarded(instance, kFailed,
                   [&](Instance& plugin)
                   {
                       juce::AudioProcessorParameter* parameter = plugin.parameter(index);
                       if (parameter == nullptr)
                           return kInvalidParameter;
                       call(*parameter);
                       return kNoError;
                   });
}

/// Runs `call` on `instance` for the chunk `id`; kUnknownChunk for any chunk but kPluginChunk,
/// kFailed for a null instance or chunk, or an exception.
template <typename Chunk, typename Call>
Status withChunk(Instance* instance, ChunkId id, Chunk* chunk, Call&& call) noexcept
{
    if (chunk == nullptr)
        return kFailed;
    if (id != kPluginChunk)
        return instance == nullptr ? kFailed : kUnknownChunk;
    return guarded(instance, kFailed, call);
}

const Interface kInterface{
    moduleCalls<Instance, kCodes>(Interface::kVersion),
    [](Instance* instance) noexcept -> std::uint32_t
    {
        return instance == nullptr
                   ? 0u
                   : static_cast<std::uint32_t>(instance->processor().getParameters().size());
    },
    [](Instance* instance, std::uint32_t index, std::string* name) noexcept
    {
        if (name == nullptr)
            return kInvalidParameter;
        return withParameter(instance, index,
                             [&](juce::AudioProcessorParameter& parameter)
                             { *name = parameter.getName(1024).toStdString(); });
    },
    [](Instance* instance, std::uint32_t index, float* normalised) noexcept
    {
        if (normalised == nullptr)
            return kInvalidParameter;
        return withParameter(instance, index,
                             [&](juce::AudioProcessorParameter& parameter)
                             { *normalised = parameter.getValue(); });
    },
    [](Instance* instance, std::uint32_t index, float normalised) noexcept
    {
        return withParameter(instance, index,
                             [&](juce::AudioProcessorParameter& parameter)
                             { parameter.setValue(normalised); });
    },
    [](Instance* instance, std::uint32_t index, std::string* text) noexcept
    {
        if (text == nullptr)
            return kInvalidParameter;
        return withParameter(instance, index,
                             [&](juce::AudioProcessorParameter& parameter) {
                                 *text =
                                     parameter.getText(parameter.getValue(), 1024).toStdString();
                             });
    },
    [](Instance* instance, ChunkId id, std::string* chunk) noexcept
    {
        return withChunk(instance, id, chunk,
                         [&](Instance& plugin)
                         {
                             *chunk = plugin.saveState();
                             return kNoError;
                         });
    },
    [](Instance* instance, ChunkId id, const std::string* chunk) noexcept
    {
        return withChunk(instance, id, chunk,
                         [&](Instance& plugin)
                         { return plugin.restoreState(*chunk) ? kNoError : kFailed; });
    },
};

} // namespace

} // namespace velmora::rtas

const velmora::rtas::Interface* VelmoraRTASEntry()
{
    return &velmora::rtas::kInterface;
}
