#pragma once

// The Audio Unit host interface as the plug-in's parameter bridge uses it: statuses, scopes,
// parameter units and flags, and the parameter info record. Only what the bridge and the
// module's entry need is here.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace velmora::au
{

using Status = std::int32_t;
using ParameterId = std::uint32_t;
using Element = std::uint32_t;

inline constexpr Status kNoError = 0;
inline constexpr Status kInvalidProperty = -10879;
inline constexpr Status kInvalidParameter = -10878;
inline constexpr Status kInvalidElement = -10877;
inline constexpr Status kTooManyFramesToProcess = -10874;
inline constexpr Status kFormatNotSupported = -10868;
inline constexpr Status kUninitialized = -10867;
inline constexpr Status kInvalidScope = -10866;
inline constexpr Status kFailedInitialization = -10875;

enum class Scope : std::uint32_t
{
    global = 0,
    input = 1,
    output = 2,
};

/// How the host shows a parameter's value.
enum class Unit : std::uint32_t
{
    generic = 0,
    indexed = 1,
    percent = 3,
    hertz = 8,
    cents = 9,
    relativeSemitones = 10,
    decibels = 13,
    beatsPerMinute = 22,
    beats = 23,
    milliseconds = 24,
    customUnit = 26,
};

/// Bits of ParameterInfo::flags.
namespace flag
{
inline constexpr std::uint32_t kCFNameRelease = 1u << 4;
inline constexpr std::uint32_t kDisplaySquareRoot = 1u << 16;
inline constexpr std::uint32_t kDisplaySquared = 2u << 16;
inline constexpr std::uint32_t kDisplayCubed = 3u << 16;
inline constexpr std::uint32_t kDisplayCubeRoot = 4u << 16;
inline constexpr std::uint32_t kDisplayLogarithmic = 1u << 22;
/// Every display-scaling bit.
inline constexpr std::uint32_t kDisplayMask = (7u << 16) | kDisplayLogarithmic;
inline constexpr std::uint32_t kNonRealTime = 1u << 24;
inline constexpr std::uint32_t kHasCFNameString = 1u << 27;
inline constexpr std::uint32_t kIsGlobalMeta = 1u << 28;
inline constexpr std::uint32_t kIsReadable = 1u << 30;
inline constexpr std::uint32_t kIsWritable = 1u << 31;
} // namespace flag

/// A parameter as the host sees it, in display units. The host owns the record and the texts
/// in it.
struct ParameterInfo
{
    /// The name in UTF-8, cut to fit, zero-terminated.
    std::array<char, 52> name{};
    /// The unit's own name, for Unit::customUnit only; empty when it has no ASCII form.
    std::optional<std::string> unitName;
    /// The whole name (UTF-8), when flags holds kHasCFNameString.
    std::optional<std::string> cfName;
    Unit unit = Unit::generic;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    float defaultValue = 0.0f;
    std::uint32_t flags = 0;
};

/// The saved state of an instance: byte strings by key. The plug-in's own state block is
/// under kPluginStateKey; restoring from a class info without it changes nothing.
using ClassInfo = std::map<std::string, std::string>;
inline constexpr const char* kPluginStateKey = "jucePluginState";

} // namespace velmora::au
