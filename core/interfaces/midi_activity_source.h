#pragma once

namespace velmora
{

/// Where the editor's MIDI lamp learns of MIDI traffic. Message thread.
class MidiActivitySource
{
public:
    virtual ~MidiActivitySource() = default;

    /// Whether MIDI came in (went out) since the last call; the call clears it.
    virtual bool takeMidiInActivity() = 0;
    virtual bool takeMidiOutActivity() = 0;
};

} // namespace velmora
