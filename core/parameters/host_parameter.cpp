#include "core/parameters/host_parameter.h"

#include "core/interfaces/get_parameter_value.h"
#include "core/parameters/host_value_log.h"
#include "core/parameters/parameter_manager.h"

#include <cmath>

namespace velmora
{

namespace
{

/// The parameter's version in the host's project files.
constexpr int kVersionHint = 1;

} // namespace

HostParameter::HostParameter(ParameterManager& parameters, const GetParameterValue& reader,
                             int index, const juce::String& id, HostValueLog* log)
    : AudioProcessorParameterWithID(juce::ParameterID{id, kVersionHint}, parameters.getName(index)),
      parameters_(parameters), reader_(reader), index_(index), log_(log)
{
}

float HostParameter::getValue() const
{
    return parameters_.getValue(index_);
}

void HostParameter::setValue(float newValue)
{
    // Hosts pass values on unchecked; the store clamps them to 0..1.
    if (!std::isfinite(newValue))
        return;
    // The log first: a value that the processor sets again from the log after a program load
    // is then never older than the one stored here.
    if (log_ != nullptr)
        log_->record(index_, newValue);
    parameters_.setValue(0, index_, newValue);
}

float HostParameter::getDefaultValue() const
{
    return parameters_.getDefaultValue(index_);
}

juce::String HostParameter::getText(float normalisedValue, int maximumStringLength) const
{
    const int length = juce::jlimit(0, kMaxTextLength, maximumStringLength);
    return parameters_.getTextOf(index_, normalisedValue).substring(0, length);
}

float HostParameter::getValueForText(const juce::String& text) const
{
    return reader_.getValueForText(index_, text);
}

int HostParameter::getNumSteps() const
{
    const int steps = parameters_.getNumSteps(index_);
    return steps > 1 ? steps : kContinuousSteps;
}

bool HostParameter::isDiscrete() const
{
    return parameters_.getNumSteps(index_) > 1;
}

bool HostParameter::isMetaParameter() const
{
    return parameters_.getKind(index_) == 1;
}

} // namespace velmora
