/*
 * Routes a path to the package named by its first component and leaves the rest to that package's
 * own search.
 */
#include "base/resources/resource_manager.h"

#include <stdexcept>

namespace velmora
{

void ResourceManager::addPackage(const std::string& name, const void* data, std::size_t size)
{
    packages_.try_emplace(name, data, size);
}

ResourceData ResourceManager::getResourceData(std::string_view path) const
{
    const std::size_t slash = path.find('/');
    const std::string_view packageName = path.substr(0, slash);
    const auto package = packages_.find(packageName);
    if (package == packages_.end())
        throw std::runtime_error("Could not find file " + std::string(path));
    // "framework/undo.svg" passes on "undo.svg". Without a slash, npos + 1 would wrap to 0 and
    // pass on the whole path, hence the explicit empty one.
    return package->second.find(slash == std::string_view::npos ? std::string_view()
                                                                : path.substr(slash + 1));
}

} // namespace velmora
