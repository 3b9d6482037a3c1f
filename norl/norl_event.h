/*
 * Defines the instruction that callers queue for the engine and the type codes that select its
 * handler. An event is built as a chain of calls on one object: an init builder sets the type and
 * payload and clears the address and time, a targeting call then sets chain, module and perhaps a
 * voice range, and setTime places it in the block. AudioStream sorts events by time, handles the
 * engine-wide types itself and passes the others on by their chain address.
 */
#pragma once

#include "norl/norl_types.h"

#include <cstdint>

namespace norl
{

/// Event type codes. Codes 1, 3, 4, 5, 18 and 19 are handled by the stream,
/// 2 and 27 by the chain, all others by the target module.
enum EventType : std::int32_t
{
    kReconnect = 1,
    kChainActive = 2,
    kResort = 3,
    // Acts on the whole engine whatever the address says: every chain is flagged to work out its
    // processing order again.
    kVoiceLimit = 4,
    // intValue is clamped to at least 1 and at most VoiceManager::kMaxVoicesPerCall, so 0 gives a
    // limit of one voice.
    kAllocateVoices = 5,
    kVoiceFinishes = 6,
    kGate = 7,
    kAttackTime = 8,
    kDecayTime = 9,
    kSustainLevel = 10,
    kReleaseTime = 11,
    kValue = 12,
    kRiseTime = 13,
    kFallTime = 14,
    kFilterType = 15,
    kBeats = 16,
    kDivision = 17,
    // intValue 0 selects the standard tuner and 1 the octave-up tuner; other values leave the
    // current one in place.
    kTunerKind = 18,
    kPolyphony = 19,
    kUpperBound = 20,
    kLowerBound = 21,
    kCompareMode = 22,
    kTimeOrValue = 23,
    kIntegerOption = 24,
    kResyncMode = 25,
    kSwitchOption = 26,
    kClearOutputs = 27,
    kHostInput = 28,
    kNoiseOption = 29,
    kWaveform = 30,
    kRestartFromZero = 31,
    kLegato = 32,
    kDumpMode = 33,
};

/// A time-stamped instruction for the engine: thirteen 32-bit words, copied
/// by value through queues and vectors. An init builder resets the address
/// and the time, so it comes first; targeting and setTime follow.
struct Event
{
    // A time at or before the current position, negative ones included, is applied at that
    // position. With blocks of 512 frames, time 700 is applied at frame 188 of the next block.
    std::int32_t time = 0; ///< frame offset in the host block; later frames carry over
    std::int32_t moduleId = 0;
    // An event left at kNoChain reaches no chain; only the types the stream handles for the whole
    // engine still work without an address.
    std::int32_t chain = kNoChain;
    std::int32_t type = 0;
    // Used to allocate voices and to find the voices of a kKeyVoices address. The builders neither
    // set nor clear it, so it is assigned directly.
    std::int32_t key = 0;
    std::int32_t rangeStart = 0;  ///< first voice chain, inclusive
    // The default stands for "to the last voice": the stream cuts the range to the voice chains
    // that exist, so with 8 voices 0 to 9999 visits 0 to 7.
    std::int32_t rangeEnd = 9999; ///< end of the voice range, exclusive
    float floatValue = 0.0f;
    std::int32_t intValue = 0; ///< integers and switches (non-zero is true)
    // For a reconnect, kVoiceRange here means that each voice reads from its own chain; another
    // value names one fixed chain.
    std::int32_t sourceChain = 0;
    std::int32_t sourceModule = 0;
    std::int32_t sourceOutput = 0;
    std::int32_t destinationInput = 0;

    Event() = default;
    explicit Event(std::int32_t eventType) noexcept : type(eventType) {}

    // Init builders.
    Event& initReconnect(std::int32_t fromChain, std::int32_t fromModule, std::int32_t fromOutput,
                         std::int32_t toInput) noexcept
    {
        // Only the source and the input number are set here. The module that receives the
        // connection comes from the targeting call that follows.
        reset(kReconnect);
        sourceChain = fromChain;
        sourceModule = fromModule;
        sourceOutput = fromOutput;
        destinationInput = toInput;
        return *this;
    }
    Event& initChainActive(bool on) noexcept { return withInt(kChainActive, on ? 1 : 0); }
    Event& initResort() noexcept { return reset(kResort); }
    Event& initVoiceFinishes(bool on) noexcept { return withInt(kVoiceFinishes, on ? 1 : 0); }
    Event& initGate(bool on) noexcept { return withInt(kGate, on ? 1 : 0); }
    Event& initAttackTime(float ms) noexcept { return withFloat(kAttackTime, ms); }
    Event& initDecayTime(float ms) noexcept { return withFloat(kDecayTime, ms); }
    Event& initSustainLevel(float level) noexcept { return withFloat(kSustainLevel, level); }
    Event& initReleaseTime(float ms) noexcept { return withFloat(kReleaseTime, ms); }
    Event& initValue(float value) noexcept { return withFloat(kValue, value); }
    Event& initRiseTime(float ms) noexcept { return withFloat(kRiseTime, ms); }
    Event& initFallTime(float ms) noexcept { return withFloat(kFallTime, ms); }
    Event& initFilterType(std::int32_t filterType) noexcept
    {
        return withInt(kFilterType, filterType);
    }
    Event& initClearOutputs() noexcept { return reset(kClearOutputs); }
    Event& initWaveform(std::int32_t waveform) noexcept { return withInt(kWaveform, waveform); }

    // Targeting.
    Event& targetPreChain(std::int32_t id) noexcept { return target(kPreChain, id); }
    Event& targetPostChain(std::int32_t id) noexcept { return target(kPostChain, id); }
    Event& targetVoice(std::int32_t voice, std::int32_t id) noexcept
    {
        // A single voice is a range of length one: voice 3 becomes rangeStart 3 and rangeEnd 4.
        // This also reaches voice 0 alone, which the chain field cannot do, since 0 there means
        // the whole range.
        return targetVoiceRange(voice, voice + 1, id);
    }
    Event& targetAllVoices(std::int32_t id) noexcept { return targetVoiceRange(0, 9999, id); }
    Event& targetVoiceRange(std::int32_t first, std::int32_t end, std::int32_t id) noexcept
    {
        target(kVoiceRange, id);
        rangeStart = first;
        rangeEnd = end;
        return *this;
    }
    Event& setTime(std::int32_t frame) noexcept
    {
        time = frame;
        return *this;
    }

    // Accessors.
    std::int32_t getTime() const noexcept { return time; }
    std::int32_t getModuleId() const noexcept { return moduleId; }
    std::int32_t getChain() const noexcept { return chain; }
    std::int32_t getType() const noexcept { return type; }
    std::int32_t getKey() const noexcept { return key; }
    std::int32_t getRangeStart() const noexcept { return rangeStart; }
    std::int32_t getRangeEnd() const noexcept { return rangeEnd; }
    float getFloat() const noexcept { return floatValue; }
    std::int32_t getInt() const noexcept { return intValue; }
    bool getBool() const noexcept { return intValue != 0; }
    std::int32_t getSourceChain() const noexcept { return sourceChain; }
    std::int32_t getSourceModule() const noexcept { return sourceModule; }
    std::int32_t getSourceOutput() const noexcept { return sourceOutput; }
    std::int32_t getDestinationInput() const noexcept { return destinationInput; }

private:
    // Clears type, address, range and time only. The key, both values and the source fields keep
    // what they held, so a reused event carries them along unless they are set again.
    Event& reset(std::int32_t eventType) noexcept
    {
        time = 0;
        moduleId = 0;
        chain = kNoChain;
        type = eventType;
        rangeStart = 0;
        rangeEnd = 9999;
        return *this;
    }
    Event& withInt(std::int32_t eventType, std::int32_t value) noexcept
    {
        reset(eventType);
        intValue = value;
        return *this;
    }
    Event& withFloat(std::int32_t eventType, float value) noexcept
    {
        reset(eventType);
        floatValue = value;
        return *this;
    }
    Event& target(std::int32_t address, std::int32_t id) noexcept
    {
        chain = address;
        moduleId = id;
        return *this;
    }
};

// Thirteen fields of four bytes give 52, with no padding. Adding a field or widening one stops the
// build here.
static_assert(sizeof(Event) == 52, "an event is thirteen 32-bit words");

} // namespace norl
