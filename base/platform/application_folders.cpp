/*
 * Picks the settings folder from the environment, taking the variable only when its first
 * character marks an absolute path.
 */
#include "base/platform/application_folders.h"

#include <cstdlib>

namespace velmora
{

juce::File applicationSupportFolder()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/')
        return juce::File(juce::CharPointer_UTF8(configHome));
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".config");
}

} // namespace velmora
