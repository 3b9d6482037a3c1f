#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::host
{

/// A short MIDI message at a frame of a block.
struct MidiEvent
{
    int frame = 0;
    std::vector<std::uint8_t> bytes;
};

/// One instance of the built plug-in, loaded through a format wrapper and
/// driven block by block from one thread, as an offline host would.
/// Parameter values are normalised (0 to 1) and addressed by their names.
class HostedPlugin
{
public:
    virtual ~HostedPlugin() = default;

    virtual std::string formatName() const = 0;
    virtual int numInputs() const = 0;
    virtual int numOutputs() const = 0;
    virtual int maxBlockSize() const = 0;
    virtual double sampleRate() const = 0;

    /// The names of the parameters the format exposes, its own among them.
    virtual std::vector<std::string> parameterNames() const = 0;
    /// Queues a new value for the start of the next block; false when the
    /// plug-in has no parameter of that name.
    virtual bool setParameter(std::string_view name, float normalised) = 0;
    /// The value the plug-in reports for the parameter: set by the host or
    /// announced by the plug-in (LV2 learns announcements with the next
    /// block), empty when nothing is known of it.
    virtual std::optional<float> parameterValue(std::string_view name) const = 0;

    /// Queues a MIDI message for the next block.
    virtual void sendMidi(MidiEvent event) = 0;
    /// Whatever MIDI the plug-in has emitted since the last call.
    virtual std::vector<MidiEvent> takeMidiOutput() = 0;

    /// Runs one block of `frames` (1 to maxBlockSize()) frames: numInputs()
    /// channels are read from `inputs`, numOutputs() written to `outputs`.
    virtual void process(const float* const* inputs, float* const* outputs, int frames) = 0;

    /// The plug-in's whole state in the format's own container.
    virtual std::string saveState() = 0;
    /// Restores a state saved by saveState() of the same format; false when
    /// the host or the plug-in refuses it.
    virtual bool restoreState(const std::string& state) = 0;

    bool hasParameter(std::string_view name) const
    {
        const auto names = parameterNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

} // namespace velmora::host
