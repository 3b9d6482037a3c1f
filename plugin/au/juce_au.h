#pragma once

#include "plugin/au/au_extensions.h"
#include "plugin/au/au_types.h"
#include "plugin/format_instance.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::au
{

/// One Audio Unit instance: the processor made as the Audio Unit module's AUPluginCore, shown
/// to the host in display units through its AUExtensions. The four parameter methods keep the
/// Audio Unit's names; the host reaches everything through the module's entry table.
///
/// Threads: see FormatInstance; the parameter methods run on whatever thread the host calls
/// them from and change parameters through the parameter store, which any thread may do.
class JuceAU final : public FormatInstance
{
public:
    /// Throws std::runtime_error when no processor can be made.
    JuceAU();

    Status GetParameterInfo(Scope scope, ParameterId id, ParameterInfo& info);
    Status GetParameter(ParameterId id, Scope scope, Element element, float& value);
    Status SetParameter(ParameterId id, Scope scope, Element element, float value,
                        std::uint32_t bufferOffset);
    /// A null `strings` asks for nothing.
    Status GetParameterValueStrings(Scope scope, ParameterId id, std::vector<std::string>* strings);

    /// The processor's state under kPluginStateKey.
    Status saveState(ClassInfo& classInfo);
    Status restoreState(const ClassInfo& classInfo);

private:
    /// The parameter's index when `id` names one of the processor's parameters.
    std::optional<int> parameterIndex(ParameterId id);
    /// The answer for a scope other than the global one, which holds every parameter.
    static Status otherScope(Scope scope);

    AUExtensions* extensions_ = nullptr;
};

} // namespace velmora::au
