// The Audio Unit module's entry: the host's calls, each kept from throwing.
#include "plugin/au/au_entry.h"

#include "plugin/au/juce_au.h"
#include "plugin/format_entry.h"

namespace velmora::au
{

namespace
{

/// What the calls shared with the other format module answer.
constexpr StatusCodes<Status> kCodes{kNoError, kFormatNotSupported, kUninitialized,
                                     kTooManyFramesToProcess, kFailedInitialization};

// The entries are matched to Interface by position: first the ModuleCalls base, then the function
// pointers in their declared order. A new call must take the same place in both. The lambdas
// capture nothing, which lets them convert to plain function pointers.
const Interface kInterface{
    moduleCalls<Instance, kCodes>(Interface::kVersion),
    [](Instance* instance, Scope scope, ParameterId id, ParameterInfo* info) noexcept
    {
        // Checked before the instance is used, so a null record answers kInvalidProperty whatever
        // the instance is; the lambda below dereferences the pointer.
        if (info == nullptr)
            return kInvalidProperty;
        return guarded(instance, kInvalidParameter,
                       [&](JuceAU& unit) { return unit.GetParameterInfo(scope, id, *info); });
    },
    [](Instance* instance, ParameterId id, Scope scope, Element element, float* value) noexcept
    {
        if (value == nullptr)
            return kInvalidProperty;
        // ParameterId and Element are both std::uint32_t, so swapping id and element here would
        // still compile.
        return guarded(instance, kInvalidParameter,
                       [&](JuceAU& unit) { return unit.GetParameter(id, scope, element, *value); });
    },
    [](Instance* instance, ParameterId id, Scope scope, Element element, float value,
       std::uint32_t offset) noexcept
    {
        return guarded(instance, kInvalidParameter,
                       [&](JuceAU& unit)
                       { return unit.SetParameter(id, scope, element, value, offset); });
    },
    [](Instance* instance, Scope scope, ParameterId id, std::vector<std::string>* strings) noexcept
    {
        // A null `strings` is passed on rather than refused, because here it is a valid request
        // that answers kNoError.
        return guarded(instance, kInvalidParameter,
                       [&](JuceAU& unit)
                       { return unit.GetParameterValueStrings(scope, id, strings); });
    },
    [](Instance* instance, ClassInfo* classInfo) noexcept
    {
        if (classInfo == nullptr)
            return kInvalidProperty;
        return guarded(instance, kInvalidProperty,
                       [&](JuceAU& unit) { return unit.saveState(*classInfo); });
    },
    [](Instance* instance, const ClassInfo* classInfo) noexcept
    {
        if (classInfo == nullptr)
            return kInvalidProperty;
        // State calls name no parameter, so their fallback status is kInvalidProperty instead of
        // kInvalidParameter.
        return guarded(instance, kInvalidProperty,
                       [&](JuceAU& unit) { return unit.restoreState(*classInfo); });
    },
};

} // namespace

} // namespace velmora::au

const velmora::au::Interface* VelmoraAUEntry()
{
    // The table has static storage: every call returns the same pointer, and the host must not
    // free it.
    return &velmora::au::kInterface;
}
