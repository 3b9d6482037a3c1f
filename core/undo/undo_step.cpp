/*
 * Collects the changes of one undo step and folds a later step into it, matching changes by
 * parameter index within each kind.
 */
#include "core/undo/undo_step.h"

#include <algorithm>

namespace velmora
{

bool internalValuesDiffer(const InternalParameter* a, const InternalParameter* b)
{
    // Two missing values compare equal as null pointers, so they do not differ.
    if (a == nullptr || b == nullptr)
        return a != b;
    return !a->equals(*b);
}

void UndoStep::addExposedChange(int index, float oldValue, float newValue)
{
    exposed_.push_back({index, oldValue, newValue});
}

void UndoStep::addInternalChange(int index, std::shared_ptr<const InternalParameter> oldValue,
                                 std::shared_ptr<const InternalParameter> newValue)
{
    // The comparison has to come before the pointers are moved from.
    if (internalValuesDiffer(oldValue.get(), newValue.get()))
        internal_.push_back({index, std::move(oldValue), std::move(newValue)});
}

bool UndoStep::isEmpty() const noexcept
{
    return exposed_.empty() && internal_.empty() && action_ == nullptr;
}

int UndoStep::getSingleIndex() const noexcept
{
    // The action is not counted, so a step with an action and one change still gives that change's
    // index.
    if (exposed_.size() + internal_.size() != 1)
        return -1;
    return exposed_.empty() ? internal_.front().index : exposed_.front().index;
}

namespace
{
template <typename Change>
void absorbChanges(std::vector<Change>& into, const std::vector<Change>& later)
{
    for (const auto& change : later)
    {
        const auto same =
            std::find_if(into.begin(), into.end(),
                         [&change](const Change& c) { return c.index == change.index; });
        // A change from 0.2 to 0.5 followed by one from 0.5 to 0.9 becomes 0.2 to 0.9.
        if (same != into.end())
            same->newValue = change.newValue;
        else
            into.push_back(change);
    }
}
} // namespace

void UndoStep::absorb(const UndoStep& later, std::shared_ptr<const UndoAction> action)
{
    absorbChanges(exposed_, later.exposed_);
    absorbChanges(internal_, later.internal_);
    // Replaces the action even when null is passed, so the caller must hand in the one to keep.
    action_ = std::move(action);
}

} // namespace velmora
