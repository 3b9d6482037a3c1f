#include "norl/voice/norl_settled_plan.h"

#include "norl/module/norl_module.h"

namespace norl
{

void SettledPlan::reserve(std::size_t outputs, std::size_t inputs, std::size_t modules)
{
    outputs_.reserve(outputs_.capacity() + outputs);
    inputs_.reserve(inputs_.capacity() + inputs);
    // A module is rendered, or holds frames on at most all its outputs.
    steps_.reserve(steps_.capacity() + modules + outputs);
}

void SettledPlan::clear() noexcept
{
    outputs_.clear();
    inputs_.clear();
    steps_.clear();
}

void SettledPlan::append(const SettledPlan& other)
{
    outputs_.insert(outputs_.end(), other.outputs_.begin(), other.outputs_.end());
    inputs_.insert(inputs_.end(), other.inputs_.begin(), other.inputs_.end());
    steps_.insert(steps_.end(), other.steps_.begin(), other.steps_.end());
}

void SettledPlan::render(int frames) const
{
    // No render moves another module's cursors, so they all go back first. A held frame goes
    // back where its module stands in the order: an instance in another chain may have
    // written its own since.
    for (const CursorStart<float>& out : outputs_)
        *out.cursor = out.start;
    for (const CursorStart<const float>& in : inputs_)
        *in.cursor = in.start;
    for (const Step& step : steps_)
    {
        if (step.module != nullptr)
            step.module->render(frames);
        else
            *step.to = step.value;
    }
}

} // namespace norl
