/*
 * Connects widgets to parameter changes and to the UI tick, and undoes both links on destruction.
 * A tick set and its members point at each other, and add, remove and clear change both sides
 * together, so either may be destroyed first.
 */
#include "ui/widgets/widget_mixins.h"

#include "core/parameters/parameter_change_forwarder.h"

#include <algorithm>

namespace velmora
{

UsesParameters::~UsesParameters()
{
    if (forwarder_ != nullptr)
        forwarder_->removeListener(this);
}

void UsesParameters::attach(ParameterChangeForwarder* forwarder, const std::vector<int>& indices,
                            ParameterChanger* changer, GetParameterValue* values)
{
    if (forwarder_ != nullptr && forwarder_ != forwarder)
        forwarder_->removeListener(this);
    forwarder_ = forwarder;
    changer_ = changer;
    values_ = values;
    // With indices 7, 3, 9 the main parameter is 7 and the further ones are 3 and 9; an empty list
    // gives -1.
    mainParameter_ = indices.empty() ? -1 : indices.front();
    furtherParameters_.clear();
    for (const int index : indices)
    {
        if (forwarder_ != nullptr)
            forwarder_->addListener(index, this);
        if (index != mainParameter_)
            furtherParameters_.push_back(index);
    }
}

void UsesParameters::exposedParameterChanged(int /*index*/, float /*value*/) {}
void UsesParameters::internalParameterChanged(int /*index*/, const InternalParameter* /*value*/) {}

UITickSet::~UITickSet()
{
    clear();
}

void UITickSet::add(UsesUITick& widget)
{
    if (widget.tickSet_ == this)
        return;
    // A widget is in at most one set, so joining this one first leaves the other.
    if (widget.tickSet_ != nullptr)
        widget.tickSet_->remove(widget);
    members_.push_back(&widget);
    widget.tickSet_ = this;
}

void UITickSet::remove(UsesUITick& widget)
{
    if (widget.tickSet_ != this)
        return;
    std::erase(members_, &widget);
    widget.tickSet_ = nullptr;
}

void UITickSet::clear()
{
    for (UsesUITick* member : members_)
        member->tickSet_ = nullptr;
    members_.clear();
}

bool UITickSet::contains(const UsesUITick& widget) const
{
    return widget.tickSet_ == this;
}

void UITickSet::tickAll()
{
    // Iterates over a copy because uiTick may change the membership. The search compares addresses
    // only, so a member removed or destroyed during the walk is skipped without being
    // dereferenced, and one newly added waits for the next tick.
    const std::vector<UsesUITick*> walk = members_;
    for (UsesUITick* member : walk)
        if (std::find(members_.begin(), members_.end(), member) != members_.end())
            member->uiTick();
}

UsesUITick::~UsesUITick()
{
    if (tickSet_ != nullptr)
        tickSet_->remove(*this);
}

} // namespace velmora
