#pragma once

#include <cstdint>

namespace velmora
{

/// The key of a MIDI controller as the process object's controller hooks, MIDI learn and the
/// controller map see it. A plain value, copied freely between threads.
struct MidiControlId
{
    /// Control changes use their controller number 0..127; the other sources have ids of
    /// their own.
    static constexpr std::int32_t kPitchWheel = 1000;
    static constexpr std::int32_t kChannelPressure = 1001;
    static constexpr std::int32_t kPolyAftertouch = 1002;
    /// The id of "no controller".
    static constexpr std::int32_t kNone = -1;

    std::int32_t id = kNone;
    std::int32_t channel = 1; ///< 1..16; MIDI learn and the controller map always use 1

    bool operator==(const MidiControlId&) const = default;
};

} // namespace velmora
