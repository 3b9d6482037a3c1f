#include "tests/host/juce_lv2_host.h"

#include "tests/host/lv2_host.h"

#include <filesystem>
#include <stdexcept>

namespace velmora::host
{
namespace
{

/// The plug-in of the bundle, found by JUCE's LV2 host in `format`. The host
/// names a plug-in by its URI and searches folders of bundles, so it is given
/// the bundle's parent folder, absolute, as lilv wants it.
juce::PluginDescription describe(juce::LV2PluginFormat& format, const std::string& bundle)
{
    const std::filesystem::path folder = std::filesystem::absolute(bundle).lexically_normal();
    const juce::String parent = folder.parent_path().string();
    format.searchPathsForPlugins(juce::FileSearchPath(parent), false);

    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, Lv2Bundle(folder.string()).uri());
    if (found.isEmpty())
        throw std::runtime_error("JUCE's LV2 host finds no plug-in in " + bundle);
    return *found.getFirst();
}

} // namespace

std::unique_ptr<JuceLv2Plugin> JuceLv2Plugin::load(const std::string& bundle)
{
    juce::LV2PluginFormat format;
    juce::String error;
    // The rate and block size are placeholders until prepare().
    auto instance =
        format.createInstanceFromDescription(describe(format, bundle), 44100.0, 512, error);
    if (instance == nullptr)
        throw std::runtime_error("cannot load " + bundle + ": " + error.toStdString());
    return std::make_unique<JuceLv2Plugin>(std::move(instance));
}

} // namespace velmora::host
