#pragma once

// The real parameter store in front of a process object, as the processor has it: it turns
// normalised values into engine values and sends the process only the changes that matter.
#include "base/broadcasters/async_broadcaster.h"
#include "core/interfaces/parameter_manager_owner.h"
#include "core/parameters/parameter_manager_impl.h"
#include "core/presets/modified_flag.h"
#include "core/process/plugin_process.h"

namespace velmora::test
{

class StoreFront final : public ParameterManagerOwner
{
public:
    explicit StoreFront(PluginProcess& process) : process_(process)
    {
        process_.declareParameters(manager);
    }

    void forwardParameterToProcess(int index, int sampleOffset, float engineValue) override
    {
        ++sent;
        process_.parameterChanged(sampleOffset, index, engineValue);
    }
    void forwardStringToProcess(int, const InternalParameter&) override {}
    int getNumSteps(int) const override { return 0; }
    juce::String getStepText(int index, int step) const override
    {
        return PluginProcess::getVoicesText(index, step);
    }
    juce::String getTextForValue(int index, float displayValue) const override
    {
        return process_.getTextForValue(index, displayValue);
    }

    /// How many changes the store has sent the process.
    int sent = 0;

private:
    PluginProcess& process_;
    AsyncBroadcaster parameterBroadcaster_{30};
    AsyncBroadcaster stateBroadcaster_{30};
    ModifiedFlag modified_{stateBroadcaster_};

public:
    ParameterManagerImpl manager{parameterBroadcaster_, *this, modified_};
};

} // namespace velmora::test
