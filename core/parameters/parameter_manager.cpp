/*
 * Collects the exposed names by walking the store, so a name's position equals its parameter
 * index.
 */
#include "core/parameters/parameter_manager.h"

namespace velmora
{

juce::StringArray getParameterNames(const ParameterManager& parameters)
{
    juce::StringArray names;
    for (int index = 0; index < parameters.getNumParameters(); ++index)
        names.add(parameters.getName(index));
    return names;
}

} // namespace velmora
