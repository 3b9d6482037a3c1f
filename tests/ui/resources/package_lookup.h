#pragma once

#include "base/resources/resource_manager.h"
#include "base/resources/shared_resources.h"
#include "tests/base/resources/package_builder.h"

#include <string>

namespace velmora::test
{

/// A package built from `tree` and registered as `name`, behind a lookup that counts its
/// calls.
class PackageLookup
{
public:
    explicit PackageLookup(const PackageTree& tree, const std::string& name = "framework")
        : bytes_(buildPackage(tree))
    {
        manager_.addPackage(name, bytes_.data(), bytes_.size());
    }

    ResourceLookup lookup()
    {
        return [this](const juce::String& path)
        {
            ++calls;
            return manager_.getResourceData(path.toStdString());
        };
    }

    int calls = 0;

private:
    std::string bytes_;
    ResourceManager manager_;
};

} // namespace velmora::test
