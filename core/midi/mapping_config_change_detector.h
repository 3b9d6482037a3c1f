#pragma once

#include "core/midi/midi_control_id.h"

#include <memory>
#include <vector>

namespace velmora
{

class MidiControlConfig;

namespace midi
{
/// Told of every parameter whose controller binding changed. Message thread.
class MappingConfigChangeHandler
{
public:
    virtual ~MappingConfigChangeHandler() = default;
    virtual void mappingChanged(int parameterIndex) = 0;
};
} // namespace midi

/// Finds the parameters whose binding changed since the last look, for the editor, which polls
/// it whenever the controller map sends a change message. Message thread only.
class MappingConfigChangeDetector
{
public:
    /// Reads and remembers the binding of every index 0 .. count - 1. `source` is not owned
    /// and must outlive the detector; `handler` may be null (nothing is told).
    MappingConfigChangeDetector(int count, const MidiControlConfig& source,
                                std::shared_ptr<midi::MappingConfigChangeHandler> handler);

    /// In index order, calls the handler for every parameter whose binding differs from the
    /// remembered one, and remembers the new binding.
    void poll();

private:
    const MidiControlConfig& source_;
    std::shared_ptr<midi::MappingConfigChangeHandler> handler_;
    std::vector<MidiControlId> cached_; ///< by parameter index
};

} // namespace velmora
