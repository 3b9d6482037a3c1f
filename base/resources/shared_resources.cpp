#include "base/resources/shared_resources.h"

#include "base/resources/bundle_reader.h"

#include <stdexcept>

namespace velmora
{

namespace
{

/// The bytes of one package file such as "framework.vrb"; empty when the bundle cannot give
/// them, so that adding the package fails next.
juce::MemoryBlock loadPackage(const SharedResources::BundleReader& reader,
                              const juce::String& fileName)
{
    try
    {
        return reader(bundleIdentifier(), fileName.upToLastOccurrenceOf(".", false, false),
                      fileName.fromLastOccurrenceOf(".", false, false));
    }
    catch (const std::runtime_error&)
    {
        return {};
    }
}

} // namespace

JUCE_IMPLEMENT_SINGLETON(SharedResources)

SharedResources::SharedResources()
    : SharedResources(
          [](const juce::String& identifier, const juce::String& name, const juce::String& type)
          { return readBundleResource(identifier, name, type); })
{
}

SharedResources::SharedResources(const BundleReader& reader)
{
    try
    {
        framework_ = loadPackage(reader, "framework.vrb");
        manager_.addPackage("framework", framework_.getData(), framework_.getSize());
        plugin_ = loadPackage(reader, "plugin.vrb");
        manager_.addPackage("plugin", plugin_.getData(), plugin_.getSize());
    }
    catch (const std::runtime_error&)
    {
        // Shows later, as lookups that find nothing.
    }
}

SharedResources::~SharedResources()
{
    clearSingletonInstance();
}

ResourceData SharedResources::getResourceData(const juce::String& path) const
{
    return manager_.getResourceData(path.toStdString());
}

ResourceLookup sharedResourceLookup()
{
    return [](const juce::String& path)
    {
        const SharedResources* resources = SharedResources::getInstance();
        if (resources == nullptr) // asked for while it is being made
            throw std::runtime_error("Could not find file " + path.toStdString());
        return resources->getResourceData(path);
    };
}

} // namespace velmora
