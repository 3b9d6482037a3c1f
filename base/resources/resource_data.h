#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora
{

/// The bytes of one resource inside a package: a view, valid while the package's bytes live
/// (for `SharedResources`, until shutdown).
struct ResourceData
{
    std::size_t size = 0;
    const std::uint8_t* data = nullptr;
};

} // namespace velmora
