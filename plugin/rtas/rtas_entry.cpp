// The RTAS module's entry: the host's calls, each kept from throwing.
#include "plugin/rtas/rtas_entry.h"

#include "plugin/format_instance.h"

#include <exception>
#include <limits>
#include <memory>

namespace velmora::rtas
{

/// What the host holds for an instance. JUCE's wrapper types have no RTAS: the processor is
/// made with none and told the format's name for its About box.
class Instance
{
public:
    FormatInstance plugin{juce::AudioProcessor::wrapperType_Undefined, "RTAS"};

    /// The parameter at `index`; null beyond the processor's parameters.
    juce::AudioProcessorParameter* parameter(std::uint32_t index)
    {
        const auto& parameters = plugin.processor().getParameters();
        if (index >= static_cast<std::uint32_t>(parameters.size()))
            return nullptr;
        return parameters[static_cast<int>(index)];
    }
};

namespace
{

/// Runs `call` on the parameter `index` of `instance`; kInvalidParameter when there is none,
/// kFailed for an exception.
template <typename Call>
Status withParameter(Instance* instance, std::uint32_t index, Call&& call) noexcept
{
    try
    {
        juce::AudioProcessorParameter* parameter =
            instance == nullptr ? nullptr : instance->parameter(index);
        if (parameter == nullptr)
            return kInvalidParameter;
        call(*parameter);
        return kNoError;
    }
    catch (...)
    {
        return kFailed;
    }
}

const Interface kInterface{
    Interface::kVersion,
    []() noexcept -> Instance*
    {
        try
        {
            return std::make_unique<Instance>().release();
        }
        catch (...)
        {
            return nullptr;
        }
    },
    [](Instance* instance) noexcept
    {
        try
        {
            std::unique_ptr<Instance> owned(instance);
        }
        catch (...) // nothing is left to answer
        {
        }
    },
    [](Instance* instance, double sampleRate, std::uint32_t maxFrames, std::uint32_t inputs,
       std::uint32_t outputs) noexcept
    {
        if (instance == nullptr || maxFrames > 1u << 20 || inputs > 2 || outputs > 2)
            return kFormatNotSupported;
        try
        {
            return instance->plugin.prepare(sampleRate, static_cast<int>(maxFrames),
                                            static_cast<int>(inputs), static_cast<int>(outputs))
                       ? kNoError
                       : kFormatNotSupported;
        }
        catch (...)
        {
            return kFailed;
        }
    },
    [](Instance* instance, std::uint32_t frames, const float* const* inputs,
       float* const* outputs) noexcept
    {
        if (instance == nullptr || !instance->plugin.isPrepared())
            return kUninitialized;
        if (frames > static_cast<std::uint32_t>(instance->plugin.maxFrames()))
            return kTooManyFrames;
        if (frames > 0)
            instance->plugin.render(static_cast<int>(frames), inputs, outputs);
        return kNoError;
    },
    [](Instance* instance, std::uint32_t status, std::uint32_t data1, std::uint32_t data2,
       std::uint32_t offset) noexcept
    {
        if (instance == nullptr || !instance->plugin.isPrepared())
            return kUninitialized;
        const std::uint8_t bytes[] = {static_cast<std::uint8_t>(status),
                                      static_cast<std::uint8_t>(data1 & 0x7f),
                                      static_cast<std::uint8_t>(data2 & 0x7f)};
        const auto last = static_cast<std::uint32_t>(instance->plugin.maxFrames() - 1);
        instance->plugin.addMidi(bytes, juce::MidiMessage::getMessageLengthFromFirstByte(bytes[0]),
                                 static_cast<int>(std::min(offset, last)));
        return kNoError;
    },
    [](Instance* instance) noexcept -> std::uint32_t
    {
        return instance == nullptr ? 0u
                                   : static_cast<std::uint32_t>(
                                         instance->plugin.processor().getParameters().size());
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
        if (instance == nullptr || chunk == nullptr)
            return kFailed;
        if (id != kPluginChunk)
            return kUnknownChunk;
        try
        {
            const juce::MemoryBlock state = instance->plugin.getState();
            chunk->assign(static_cast<const char*>(state.getData()), state.getSize());
            return kNoError;
        }
        catch (...)
        {
            return kFailed;
        }
    },
    [](Instance* instance, ChunkId id, const std::string* chunk) noexcept
    {
        if (instance == nullptr || chunk == nullptr)
            return kFailed;
        if (id != kPluginChunk)
            return kUnknownChunk;
        if (chunk->size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            return kFailed;
        try
        {
            instance->plugin.setState(chunk->data(), static_cast<int>(chunk->size()));
            return kNoError;
        }
        catch (...)
        {
            return kFailed;
        }
    },
};

} // namespace

} // namespace velmora::rtas

const velmora::rtas::Interface* VelmoraRTASEntry()
{
    return &velmora::rtas::kInterface;
}
