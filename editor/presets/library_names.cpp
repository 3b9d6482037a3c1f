/*
 * Accepts a typed name only when JUCE's legal-name conversion leaves it unchanged and the other
 * tests pass.
 */
#include "editor/presets/library_names.h"

#include "core/library/preset_id.h"

namespace velmora::library
{

bool isUsableName(const juce::String& name)
{
    return isValidFileName(name) && !name.startsWithChar('.') &&
           juce::File::createLegalFileName(name) == name;
}

} // namespace velmora::library
