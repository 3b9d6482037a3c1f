#include "norl/voice/norl_settled_plan.h"

#include "norl/module/norl_module.h"

#include <typeinfo>

namespace norl
{

void SettledPlan::reserve(std::size_t outputs, std::size_t inputs, std::size_t modules)
{
    outputs_.reserve(outputs_.capacity() + outputs);
    inputs_.reserve(inputs_.capacity() + inputs);
    // A module is rendered, or holds frames on at most all its outputs.
    steps_.reserve(steps_.capacity() + modules + outputs);
    instances_.reserve(instances_.capacity() + modules);
}

void SettledPlan::clear() noexcept
{
    outputs_.clear();
    inputs_.clear();
    steps_.clear();
    instances_.clear();
}

void SettledPlan::append(const SettledPlan& other)
{
    outputs_.insert(outputs_.end(), other.outputs_.begin(), other.outputs_.end());
    inputs_.insert(inputs_.end(), other.inputs_.begin(), other.inputs_.end());
    steps_.insert(steps_.end(), other.steps_.begin(), other.steps_.end());
}

bool SettledPlan::readsFromRun(int first, int last) const
{
    for (const Step& step : steps_)
        if (step.module != nullptr)
            for (int i = 0; i < step.module->inputCount(); ++i)
            {
                const std::int32_t chain = step.module->input(i).source().chain;
                if (chain >= first && chain <= last && chain != step.module->chainId())
                    return true;
            }
    return false;
}

bool SettledPlan::canRunWith(const SettledPlan& other, int first, int last) const
{
    if (steps_.size() != other.steps_.size() || readsFromRun(first, last) ||
        other.readsFromRun(first, last))
        return false;
    for (std::size_t s = 0; s < steps_.size(); ++s)
    {
        const Step& a = steps_[s];
        const Step& b = other.steps_[s];
        if ((a.module == nullptr) != (b.module == nullptr))
            return false;
        if (a.module == nullptr)
        {
            // A frame held in a shared buffer goes back before each chain's readers.
            if (a.to == b.to)
                return false;
            continue;
        }
        if (typeid(*a.module) != typeid(*b.module) || !a.module->rendersInRuns())
            return false;
        for (int o = 0; o < a.module->outputCount(); ++o)
            if (a.module->output(o).buffer() == b.module->output(o).buffer())
                return false;
    }
    return true;
}

void SettledPlan::appendRun(const SettledPlan* const* plans, int count)
{
    for (int p = 0; p < count; ++p)
    {
        outputs_.insert(outputs_.end(), plans[p]->outputs_.begin(), plans[p]->outputs_.end());
        inputs_.insert(inputs_.end(), plans[p]->inputs_.begin(), plans[p]->inputs_.end());
    }
    const std::vector<Step>& steps = plans[0]->steps_;
    for (std::size_t s = 0; s < steps.size(); ++s)
    {
        // The run holds its frames in buffers of its own, which nothing else writes.
        if (steps[s].module == nullptr)
            continue;
        const auto at = static_cast<std::uint32_t>(instances_.size());
        for (int p = 0; p < count; ++p)
            instances_.push_back(plans[p]->steps_[s].module);
        steps_.push_back({steps[s].module, nullptr, 0.0f, at, static_cast<std::uint32_t>(count)});
    }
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
        if (step.count != 0)
            step.module->renderInstances(instances_.data() + step.first,
                                         static_cast<int>(step.count), frames);
        else if (step.module != nullptr)
            step.module->render(frames);
        else
            *step.to = step.value;
    }
}

} // namespace norl
