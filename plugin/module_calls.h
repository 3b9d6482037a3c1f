#pragma once

// The calls with which every format module's entry table begins: the table's version, and an
// instance's life, channels, audio and MIDI. A format's table derives from ModuleCalls with its
// own instance handle and status type and adds its parameter and state calls.

#include <cstdint>

namespace velmora
{

template <typename InstanceHandle, typename StatusCode> struct ModuleCalls
{
    using Instance = InstanceHandle;
    using Status = StatusCode;

    /// The interface version of the module's build.
    std::uint32_t version;

    /// A new instance, or null when none can be made.
    Instance* (*open)();
    void (*close)(Instance* instance);

    /// `inputs` in and `outputs` out: 2 and 2, 1 and 1, or 1 and 2. The format's
    /// format-not-supported status for other counts, or when `maxFrames` (at most 2^20) or
    /// `sampleRate` is not positive.
    Status (*initialize)(Instance* instance, double sampleRate, std::uint32_t maxFrames,
                         std::uint32_t inputs, std::uint32_t outputs);
    /// One block, channels as initialised: the outputs start as a copy of the inputs. The
    /// format's uninitialised status before `initialize`, its too-many-frames status beyond its
    /// `maxFrames`.
    Status (*render)(Instance* instance, std::uint32_t frames, const float* const* inputs,
                     float* const* outputs);
    /// A MIDI message for the next block, at frame `offset` of it.
    Status (*midiEvent)(Instance* instance, std::uint32_t status, std::uint32_t data1,
                        std::uint32_t data2, std::uint32_t offset);
};

} // namespace velmora
