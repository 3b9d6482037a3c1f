#pragma once

#include "base/resources/resource_data.h"
#include "base/resources/resource_manager.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>

namespace velmora
{

/// The process-wide owner of the two resource packages of the plug-in's bundle,
/// "framework.vrb" (the framework's icons) and "plugin.vrb" (the product's fonts, pictures and
/// factory bank), and the lookup of a resource by its path: "framework/…" or "plugin/…".
///
/// A missing or damaged package never throws out of construction: loading stops at the first
/// package that fails, the packages loaded before it stay, and the failure shows later as
/// "Could not find file …" errors from the lookups.
class SharedResources : public juce::DeletedAtShutdown
{
public:
    /// Reads the whole file `name`.`type` from the bundle called `identifier` (empty for the
    /// platform's default); throws std::runtime_error when it cannot.
    using BundleReader = std::function<juce::MemoryBlock(
        const juce::String& identifier, const juce::String& name, const juce::String& type)>;

    /// Loads both packages from the plug-in's own bundle.
    SharedResources();
    /// Loads both packages through `reader`.
    explicit SharedResources(const BundleReader& reader);
    ~SharedResources() override;

    /// The resource at `path`; valid while this object lives. Throws std::runtime_error "Could
    /// not find file " with the whole path when its package is not loaded, or with the file
    /// name alone when the package has no such file. Any thread, without a lock.
    ResourceData getResourceData(const juce::String& path) const;

    /// Created by the first request, deleted at JUCE's shutdown.
    JUCE_DECLARE_SINGLETON(SharedResources, false)

private:
    juce::MemoryBlock framework_;
    juce::MemoryBlock plugin_;
    ResourceManager manager_;

    JUCE_DECLARE_NON_COPYABLE(SharedResources)
};

/// Finds a resource's bytes by its path; throws std::runtime_error ("Could not find file …").
using ResourceLookup = std::function<ResourceData(const juce::String& path)>;

/// The lookup through `SharedResources::getInstance`, creating it on first use.
ResourceLookup sharedResourceLookup();

} // namespace velmora
