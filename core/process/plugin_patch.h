#pragma once

#include "norl/norl_types.h"

#include <array>

// The ensemble patch by name: chains, module ids and the per-voice settings.
//
//   host in L -> 7 -> 9 highpass -> 10 lowpass --> delay line of voice 0, read by every even voice
//   host in R -> 8 -> 11 highpass -> 12 lowpass --> delay line of voice 1, read by every odd voice
//   each voice: 13 rate -> 14 phase -> 15 sine LFO, x 2 depth (16) = modulation of its tap 17;
//               voices 4..19 gate their tap through 19 (fade-out); 18 fades their input in
//   post: voice pairs -> 30..39 wideners (width 20..29) -> 41/42 wet L/R (43 their mean)
//         x 40 wet gain -> 46/47 dry/wet by 3 -> x pre 6 volume -> 48/49 host out; 50/51 meters
namespace velmora::patch
{

inline constexpr int kPre = norl::kPreChain;
inline constexpr int kPost = norl::kPostChain;
inline constexpr int kNoChain = norl::kNoChain;

inline constexpr int kVoiceCount = 20;
/// Voices from here on switch on and off through their gates, in groups of four.
inline constexpr int kFirstGatedVoice = 4;

/// The first chains of the three linked voice groups {0, 1}, {2, 3} and {4 .. 19}: voices 0 and
/// 1 hold the two delay lines, the others tap them.
inline constexpr int kLineGroup = 0;
inline constexpr int kTapGroup = 2;
inline constexpr int kGatedGroup = kFirstGatedVoice;
/// Delay line of each side, in ms; kept clear of what the longest tap (about 104 ms with full
/// detune) reads while a sub-block is written, down to 8 kHz.
inline constexpr int kLineLengthMs = 140;

namespace pre
{
inline constexpr int kInputLeft = 7;
inline constexpr int kInputRight = 8;
inline constexpr int kHighpassPitch = 4;
inline constexpr int kLowpassPitch = 5;
inline constexpr int kLeftHighpass = 9;
inline constexpr int kLeftLowpass = 10;
inline constexpr int kRightHighpass = 11;
inline constexpr int kRightLowpass = 12;
inline constexpr int kVolume = 6;
} // namespace pre

namespace voice
{
inline constexpr int kLfoRate = 13;
inline constexpr int kLfoPhase = 14;
inline constexpr int kLfo = 15;
inline constexpr int kDepth = 2;
inline constexpr int kModulation = 16;
inline constexpr int kDelay = 17; ///< the delay line (voices 0, 1) or a tap on it
inline constexpr int kFadeIn = 18;
inline constexpr int kFadeOut = 19;
} // namespace voice

namespace post
{
inline constexpr int kPairs = kVoiceCount / 2;
inline constexpr int kWidth = 20;   ///< 20 + k: width of voice pair k
inline constexpr int kWidener = 30; ///< 30 + k
inline constexpr int kWetGain = 40;
inline constexpr int kWetLeft = 41;
inline constexpr int kWetRight = 42;
inline constexpr int kWetMono = 43;
inline constexpr int kWetLeftGain = 44;
inline constexpr int kWetRightGain = 45;
inline constexpr int kMix = 3;
inline constexpr int kDryWetLeft = 46;
inline constexpr int kDryWetRight = 47;
inline constexpr int kOutputLeft = 48;
inline constexpr int kOutputRight = 49;
inline constexpr int kMeterLeft = 50;
inline constexpr int kMeterRight = 51;
} // namespace post

/// Ports of the modules that have more than one.
namespace port
{
inline constexpr int kSignal = 0;
inline constexpr int kControl = 1;  ///< filter pitch, delay modulation, multiplier operand
inline constexpr int kPosition = 2; ///< crossfade position, widener width
inline constexpr int kLeft = 0;
inline constexpr int kRight = 1;
} // namespace port

struct VoiceSetting
{
    float lfoRateHz;
    float depthFactor; ///< ms of modulation depth per unit of "Detune"
    float delayTerm;   ///< makes the base delay, see baseDelayMs
};

inline constexpr std::array<VoiceSetting, kVoiceCount> kVoiceSettings{{
    {0.8f, 5.7f, 10.243255f},    {0.175f, 3.53f, 6.739352f},  {4.25f, 0.32f, 2.336926f},
    {5.435f, 0.7f, 16.716024f},  {0.6f, 8.37f, 16.034151f},   {0.65f, 4.4f, 25.803133f},
    {6.05f, 1.9f, 11.622097f},   {7.365f, 1.69f, 6.990748f},  {0.2f, 4.1f, 8.371958f},
    {0.35f, 7.6f, 21.940447f},   {4.665f, 1.36f, 13.949379f}, {5.65f, 1.23f, 11.176135f},
    {1.05f, 5.24f, 10.093506f},  {0.465f, 4.25f, 8.341126f},  {7.575f, 0.17f, 3.6998134f},
    {8.865f, 0.25f, 15.006723f}, {0.75f, 7.8f, 25.187325f},   {0.5f, 9.21f, 19.767794f},
    {5.3625f, 0.5f, 3.0324056f}, {7.45f, 0.41f, 17.375296f},
}};

/// The delay of voice v without modulation, in single precision: 14 to 97 ms.
constexpr float baseDelayMs(int v)
{
    const float even = kVoiceSettings[static_cast<std::size_t>(v)].delayTerm * 3.0f + 7.0f;
    return v % 2 == 0 ? even : even + 13.0f;
}

/// Width factor of voice pair k (voices 2k and 2k + 1) per unit of "Stereo".
inline constexpr std::array<float, post::kPairs> kPairWidths{
    1.0f, 0.5f, 0.75f, 0.25f, 0.875f, 0.125f, 0.625f, 0.375f, 0.666f, 0.333f};

/// The delay-line side a voice reads: even voices the left, odd voices the right.
constexpr int lowpassOfSide(int v)
{
    return v % 2 == 0 ? pre::kLeftLowpass : pre::kRightLowpass;
}

/// The module a voice leaves through: its tap, or for gated voices its fade-out.
constexpr int outputOfVoice(int v)
{
    return v < kFirstGatedVoice ? voice::kDelay : voice::kFadeOut;
}

} // namespace velmora::patch
