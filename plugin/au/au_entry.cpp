// The Audio Unit module's entry: the host's calls, each kept from throwing.
#include "plugin/au/au_entry.h"

#include "plugin/au/juce_au.h"

#include <exception>
#include <memory>

namespace velmora::au
{

/// What the host holds for an instance.
class Instance
{
public:
    JuceAU unit;
};

namespace
{

/// Runs `call` on the instance; a null instance or an exception answers `failure`.
template <typename Call>
Status guarded(Instance* instance, Call&& call, Status failure = kInvalidProperty) noexcept
{
    if (instance == nullptr)
        return failure;
    try
    {
        return call(instance->unit);
    }
    catch (...)
    {
        return failure;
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
        return guarded(
            instance,
            [&](JuceAU& unit) { return unit.initialize(sampleRate, maxFrames, inputs, outputs); },
            kFailedInitialization);
    },
    [](Instance* instance, std::uint32_t frames, const float* const* inputs,
       float* const* outputs) noexcept {
        return instance == nullptr ? kUninitialized
                                   : instance->unit.render(frames, inputs, outputs);
    },
    [](Instance* instance, std::uint32_t status, std::uint32_t data1, std::uint32_t data2,
       std::uint32_t offset) noexcept
    {
        return instance == nullptr ? kUninitialized
                                   : instance->unit.midiEvent(status, data1, data2, offset);
    },
    [](Instance* instance, Scope scope, ParameterId id, ParameterInfo* info) noexcept
    {
        if (info == nullptr)
            return kInvalidProperty;
        return guarded(
            instance, [&](JuceAU& unit) { return unit.GetParameterInfo(scope, id, *info); },
            kInvalidParameter);
    },
    [](Instance* instance, ParameterId id, Scope scope, Element element, float* value) noexcept
    {
        if (value == nullptr)
            return kInvalidProperty;
        return guarded(
            instance, [&](JuceAU& unit) { return unit.GetParameter(id, scope, element, *value); },
            kInvalidParameter);
    },
    [](Instance* instance, ParameterId id, Scope scope, Element element, float value,
       std::uint32_t offset) noexcept
    {
        return guarded(
            instance,
            [&](JuceAU& unit) { return unit.SetParameter(id, scope, element, value, offset); },
            kInvalidParameter);
    },
    [](Instance* instance, Scope scope, ParameterId id, std::vector<std::string>* strings) noexcept
    {
        return guarded(
            instance,
            [&](JuceAU& unit) { return unit.GetParameterValueStrings(scope, id, strings); },
            kInvalidParameter);
    },
    [](Instance* instance, ClassInfo* classInfo) noexcept
    {
        if (classInfo == nullptr)
            return kInvalidProperty;
        return guarded(instance, [&](JuceAU& unit) { return unit.saveState(*classInfo); });
    },
    [](Instance* instance, const ClassInfo* classInfo) noexcept
    {
        if (classInfo == nullptr)
            return kInvalidProperty;
        return guarded(instance, [&](JuceAU& unit) { return unit.restoreState(*classInfo); });
    },
};

} // namespace

} // namespace velmora::au

const velmora::au::Interface* VelmoraAUEntry()
{
    return &velmora::au::kInterface;
}
