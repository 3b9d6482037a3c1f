// Alone in its file: the Audio Unit and RTAS modules compile it again with their bundle's
// ending, and their own copy then stands in for the base library's.
#include "base/resources/bundle_reader.h"

#ifndef VELMORA_BUNDLE_ENDING
#define VELMORA_BUNDLE_ENDING ""
#endif

namespace velmora
{

juce::String bundleIdentifier()
{
    // The maker's reverse domain, a dot, the product in lower case and the build's ending, as
    // one literal.
    static constexpr char identifier[] = "com.tavrin"
                                         "."
                                         "velmora" VELMORA_BUNDLE_ENDING;
    return identifier;
}

} // namespace velmora
