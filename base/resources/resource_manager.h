#pragma once

#include "base/resources/resource_package.h"

#include <map>
#include <string>
#include <string_view>

namespace velmora
{

/// The packages by name ("framework", "plugin"), and the lookup of a resource by its whole
/// path: the package name, then the path inside that package.
class ResourceManager
{
public:
    /// Opens a package over `size` bytes at `data`, which must outlive the manager, and adds
    /// it under `name` (a name already present keeps its package). Throws the package
    /// reader's std::runtime_error and then adds nothing.
    void addPackage(const std::string& name, const void* data, std::size_t size);

    /// The resource at `path`, e.g. "framework/undo.svg". Throws std::runtime_error "Could not
    /// find file " followed by the whole path when no package has the first component's name,
    /// or the package's own "Could not find file " error. Without a "/" the whole path names
    /// the package.
    ResourceData getResourceData(std::string_view path) const;

private:
    std::map<std::string, ResourcePackage, std::less<>> packages_;
};

} // namespace velmora
