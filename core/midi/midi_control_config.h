#pragma once

#include "core/midi/midi_control_id.h"
#include "core/midi/modulation_target_key.h"

namespace velmora
{

/// What the editor sees of MIDI learn: the current bindings and the choice of what to learn.
/// Message thread only.
class MidiControlConfig
{
public:
    virtual ~MidiControlConfig() = default;

    /// The controller bound to the parameter, or {-1, 1}.
    virtual MidiControlId getControllerForParameter(int index) const = 0;
    /// The controller bound to the target, or {-1, 1}.
    virtual MidiControlId getControllerForTarget(const ModulationTargetKey& target) const = 0;
    virtual bool isLearning() const = 0;
    /// Chooses the parameter that the next moved controller binds. While learning is on, the
    /// parameter's binding is removed at once.
    virtual void learnParameter(int index) = 0;
    /// Chooses a modulation target; while learning is on, its binding is removed at once.
    virtual void learnTarget(const ModulationTargetKey& target) = 0;
};

} // namespace velmora
