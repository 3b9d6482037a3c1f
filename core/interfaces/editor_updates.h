#pragma once

#include "core/interfaces/controller_change_sink.h"

namespace velmora
{

/// The open editor's queue of update records, as the processor reaches it (the MIDI-learn
/// repaint). Message thread.
class EditorUpdates
{
public:
    virtual ~EditorUpdates() = default;
    virtual ControllerChangeSink& getControllerChangeSink() = 0;
};

} // namespace velmora
