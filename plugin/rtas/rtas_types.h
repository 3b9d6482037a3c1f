#pragma once

// The RTAS host interface as the module's entry uses it: statuses and chunk ids. Parameters
// are JUCE's normalised ones (0 to 1), addressed by index from 0.

#include <cstdint>

namespace velmora::rtas
{

using Status = std::int32_t;
/// Four characters, the first in the highest byte.
using ChunkId = std::uint32_t;

constexpr ChunkId makeChunkId(const char (&text)[5]) noexcept
{
    return static_cast<ChunkId>(static_cast<unsigned char>(text[0])) << 24 |
           static_cast<ChunkId>(static_cast<unsigned char>(text[1])) << 16 |
           static_cast<ChunkId>(static_cast<unsigned char>(text[2])) << 8 |
           static_cast<ChunkId>(static_cast<unsigned char>(text[3]));
}

/// The chunk that holds the plug-in's state block; the only one there is.
inline constexpr ChunkId kPluginChunk = makeChunkId("juce");

inline constexpr Status kNoError = 0;
inline constexpr Status kInvalidParameter = -20001;
inline constexpr Status kUnknownChunk = -20002;
inline constexpr Status kFormatNotSupported = -20003;
inline constexpr Status kUninitialized = -20004;
inline constexpr Status kTooManyFrames = -20005;
inline constexpr Status kFailed = -20006;

} // namespace velmora::rtas
