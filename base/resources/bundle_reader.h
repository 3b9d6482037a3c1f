#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace velmora
{

/// The name of the plug-in's bundle on platforms that find bundles by identifier: the maker's
/// reverse domain "com.tavrin", a dot, the product "velmora" and the ending of the format's
/// build, "au" in the Audio Unit build and "rtas" in the RTAS build (their modules compile
/// `bundle_identifier.cpp` again with `VELMORA_BUNDLE_ENDING`), none elsewhere:
/// "com.tavrin.velmoraau", "com.tavrin.velmorartas", "com.tavrin.velmora". On Linux a bundle is
/// found from the plug-in's own module instead.
juce::String bundleIdentifier();

/// The folders, most likely first, where the bundle whose code is `module` keeps its
/// resources:
/// - LV2 (`Velmora.lv2/libVelmora.so`): the bundle folder itself;
/// - VST3 (`Velmora.vst3/Contents/x86_64-linux/Velmora.so`): `Velmora.vst3/Contents/Resources`;
///   the same below `Contents` of an Audio Unit (`Velmora.component`) or RTAS (`Velmora.dpm`)
///   bundle;
/// - a program such as the standalone: `Velmora_resources` beside it (the build tree), then
///   `../share/velmora` from its folder (an installed `bin/Velmora`).
std::vector<juce::File> bundleResourceFolders(const juce::File& module);

/// The whole file `name`.`type` (e.g. "plugin", "vrb") from the first of
/// `bundleResourceFolders(module)` that holds it. Throws std::runtime_error: "Could not open
/// bundle" when `module` does not exist, "Could not open resource file" when no folder holds
/// a readable file of that name, "Could not read resource file size", "Could not allocate
/// memory for resource", and "Could not read resource fork" when the file cannot be read
/// whole.
juce::MemoryBlock readModuleBundleResource(const juce::File& module, const juce::String& name,
                                           const juce::String& type);

/// The same from the plug-in's own bundle: the one that holds the module this code runs in
/// (the plug-in library, or the standalone program). `identifier` (possibly empty) names the
/// bundle where the platform finds bundles by identifier; it is not needed here.
juce::MemoryBlock readBundleResource(const juce::String& identifier, const juce::String& name,
                                     const juce::String& type);

} // namespace velmora
