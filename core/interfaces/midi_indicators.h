#pragma once

namespace velmora
{

/// Raises the editor's MIDI activity lamps. Any thread, the audio thread included: each call is
/// one atomic exchange and one broadcaster raise.
class MidiIndicators
{
public:
    virtual ~MidiIndicators() = default;

    virtual void signalMidiIn() = 0;
    virtual void signalMidiOut() = 0;
};

} // namespace velmora
