#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

class InternalParameter;

/// What the parameter store needs from the processor that owns it: somewhere to send changed
/// values, and the product's texts for steps and values.
class ParameterManagerOwner
{
public:
    virtual ~ParameterManagerOwner() = default;

    /// A parameter's new engine value, to be applied `sampleOffset` frames into the current
    /// block. Called on the thread that changed the parameter, the audio thread included: it must
    /// not allocate, lock or wait.
    virtual void forwardParameterToProcess(int index, int sampleOffset, float engineValue) = 0;

    /// An internal parameter's new value. Message thread.
    virtual void forwardStringToProcess(int index, const InternalParameter& value) = 0;

    /// The number of steps of an "enum" parameter, 0 for others. Message thread.
    virtual int getNumSteps(int index) const = 0;
    /// The text of one step. Message thread.
    virtual juce::String getStepText(int index, int step) const = 0;
    /// The product's text for a display value. Message thread.
    virtual juce::String getTextForValue(int index, float displayValue) const = 0;
};

} // namespace velmora
