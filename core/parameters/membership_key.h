#pragma once

#include <cstdint>
#include <tuple>

namespace velmora
{

/// A second address of a parameter: two numbers, ordered by the first and then by the second.
/// A parameter may have several keys; a key names one parameter.
struct MembershipKey
{
    std::int32_t first = 0;
    std::int32_t second = 0;

    friend bool operator==(const MembershipKey&, const MembershipKey&) = default;
    friend bool operator<(const MembershipKey& a, const MembershipKey& b)
    {
        return std::tie(a.first, a.second) < std::tie(b.first, b.second);
    }
};

} // namespace velmora
