#pragma once

namespace velmora
{

class InternalParameter;

/// How the editor, its widgets and the MIDI controller map change parameters. Values are
/// normalised (0..1).
class ParameterChanger
{
public:
    virtual ~ParameterChanger() = default;

    /// Sets the value and tells the host, as a user's gesture does. Message thread. An index
    /// that names no host parameter is ignored.
    virtual void setParameterNotifyingHost(int index, float normalised) = 0;
    /// Brackets a gesture for the host's automation. Message thread.
    virtual void beginParameterChangeGesture(int index) = 0;
    virtual void endParameterChangeGesture(int index) = 0;
    /// Sets the value `sampleOffset` frames into the current block without telling the host.
    /// Any thread, the audio thread included.
    virtual void setValueAtOffset(int index, int sampleOffset, float normalised) = 0;
    /// Replaces an internal parameter's object. Message thread.
    virtual void setObjectValue(int index, const InternalParameter& value) = 0;
};

} // namespace velmora
