#pragma once

#include <cstdint>
#include <tuple>

namespace velmora
{

/// Names a modulation target other than a parameter, for MIDI learn and the controller map. A
/// plain value, ordered by its three numbers in turn.
struct ModulationTargetKey
{
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t third = 0;

    bool operator==(const ModulationTargetKey&) const = default;
    bool operator<(const ModulationTargetKey& other) const
    {
        return std::tie(first, second, third) < std::tie(other.first, other.second, other.third);
    }
};

} // namespace velmora
