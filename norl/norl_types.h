#pragma once

#include <cstdint>

namespace norl
{

/// Chain addresses. Voice chains are numbered from 0.
inline constexpr std::int32_t kNoChain = -999;
inline constexpr std::int32_t kKeyVoices = -100; ///< event address: voices found for the key
inline constexpr std::int32_t kPreChain = -2;
inline constexpr std::int32_t kPostChain = -1;
inline constexpr std::int32_t kVoiceRange = 0; ///< event address: voices of the event's range

/// The longest sub-block, and so the length of every signal buffer.
inline constexpr int kMaxSubBlock = 256;
/// A chain indexes its modules by ids below this; it holds at most this many.
inline constexpr int kMaxModulesPerChain = 256;

/// Relative tolerances used throughout the engine.
inline constexpr float kEventEpsilon = 1e-6f;  ///< event constants that count as unchanged
inline constexpr float kPitchEpsilon = 4e-5f;  ///< frequencies, pitches, smoothed states
inline constexpr float kDenormalGuard = 1e-8f; ///< added to recursive smoothing steps

} // namespace norl
