#include "tests/host/juce_lv2_host.h"

#include "tests/host/lv2_host.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace velmora::host
{
namespace
{

namespace fs = std::filesystem;

/// JUCE's LV2 host reads the folders where bundles live once, when the format is made, from
/// the user's ~/.lv2 on; a folder searched afterwards has lilv read its world a second time,
/// which it does not tidy up after. So the bundle is linked into ~/.lv2, which in the tests
/// is a scratch HOME's, before the format is made.
void linkIntoUserFolder(const fs::path& bundle)
{
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        throw std::runtime_error("no HOME for the LV2 bundle");
    const fs::path folder = fs::path(home) / ".lv2";
    fs::create_directories(folder);
    const fs::path link = folder / bundle.filename();
    if (fs::is_symlink(link) && fs::read_symlink(link) == bundle)
        return;
    fs::create_directory_symlink(bundle, link);
}

} // namespace

std::unique_ptr<JuceLv2Plugin> JuceLv2Plugin::load(const std::string& bundle)
{
    const fs::path folder = fs::absolute(bundle).lexically_normal();
    linkIntoUserFolder(folder);
    juce::LV2PluginFormat format;

    // The host names a plug-in by its URI.
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, Lv2Bundle(folder.string()).uri());
    if (found.isEmpty())
        throw std::runtime_error("JUCE's LV2 host finds no plug-in in " + bundle);

    juce::String error;
    // The rate and block size are placeholders until prepare().
    auto instance = format.createInstanceFromDescription(*found.getFirst(), 44100.0, 512, error);
    if (instance == nullptr)
        throw std::runtime_error("cannot load " + bundle + ": " + error.toStdString());
    return std::make_unique<JuceLv2Plugin>(std::move(instance));
}

} // namespace velmora::host
