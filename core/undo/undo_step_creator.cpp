/*
 * Collects the old and new values of the parameters a gesture touches, in two maps keyed by index,
 * and turns them into an `UndoStep`. An entry has to be made and its old value filled in before
 * new values are recorded; after `commit`, `reset` moves the baseline on.
 */
#include "core/undo/undo_step_creator.h"

#include "core/parameters/numeric.h"

namespace velmora::undostepcreator
{

ExposedParameter::ExposedValues& ExposedParameter::findOrAdd(int index)
{
    return exposed_[index];
}

void ExposedParameter::recordNewValue(int index, float value)
{
    if (const auto found = exposed_.find(index); found != exposed_.end())
        found->second.newValue = value;
}

ExposedParameter::InternalValues& ExposedParameter::findOrAddInternal(int index)
{
    return internal_[index];
}

void ExposedParameter::recordNewObject(int index, std::shared_ptr<const InternalParameter> value)
{
    if (const auto found = internal_.find(index); found != internal_.end())
        found->second.newValue = std::move(value);
}

UndoStep ExposedParameter::commit() const
{
    UndoStep step;
    // A value that ends where it began leaves no change: 0.5 to 0.8 and back to 0.5 adds nothing.
    for (const auto& [index, values] : exposed_)
        if (!floatsEqual(values.oldValue, values.newValue))
            step.addExposedChange(index, values.oldValue, values.newValue);
    for (const auto& [index, values] : internal_)
        step.addInternalChange(index, values.oldValue, values.newValue);
    return step;
}

void ExposedParameter::reset()
{
    for (auto& [index, values] : exposed_)
        values.oldValue = values.newValue;
    for (auto& [index, values] : internal_)
        values.oldValue = values.newValue;
}

} // namespace velmora::undostepcreator
