#pragma once

#include <compare>
#include <cstdint>

namespace velmora
{

/// Names a modulation target other than a parameter, for MIDI learn and the controller map. A
/// plain value, ordered by its three numbers in turn.
struct ModulationTargetKey
{
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t third = 0;

    auto operator<=>(const ModulationTargetKey&) const = default;
};

} // namespace velmora
