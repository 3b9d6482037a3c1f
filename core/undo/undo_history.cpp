/*
 * Keeps a linear list of steps split by a cursor, and moves through it by setting each step's old
 * or new values through the parameter changer. New steps come in through addStep, which cuts off
 * the redo tail, merges or appends; undo and redo move the cursor and hand the step to apply. The
 * remaining methods only rearrange steps, cursor, mark and snapshot, so their caller has to bring
 * the parameters into line. The cursor never exceeds the number of steps, and lastIndex_ is reset
 * wherever a later edit must not merge by index.
 */
#include "core/undo/undo_history.h"

#include "core/interfaces/parameter_changer.h"
#include "core/parameters/parameter_manager.h"
#include "core/presets/modified_flag.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace velmora
{

namespace
{
/// Parameters of kind 0 are set before those of kind 1 (meta parameters), whose handlers may
/// read the others.
constexpr int kPasses = 2;
} // namespace

UndoHistory::UndoHistory(ModifiedFlag& modified, ParameterChanger& changer,
                         const ParameterManager& parameters, Clock clock)
    : modified_(modified), changer_(changer), parameters_(parameters),
      clock_(clock ? std::move(clock) : Clock(&juce::Time::getMillisecondCounter))
{
    steps_.reserve(kReservedSteps);
}

std::shared_ptr<const UndoAction> UndoHistory::mergedAction(const UndoStep& step) const
{
    // Needs at least one step; addStep guarantees that by testing mark_ < steps_.size() first.
    const auto& last = steps_.back().getAction();
    const auto& next = step.getAction();
    if (last == nullptr || next == nullptr)
        return nullptr;
    return last->mergedWith(*next);
}

void UndoHistory::addStep(const UndoStep& step, bool merge)
{
    if (step.isEmpty())
        return;
    const std::uint32_t now = clock_();
    const int single = step.getSingleIndex();

    if (cursor_ != steps_.size())
    {
        steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(cursor_), steps_.end());
        // With 5 steps, cursor 2 and mark 4, two steps are kept and the mark drops to 2; with mark
        // 1 it stays 1.
        mark_ = std::min(mark_, cursor_);
        steps_.push_back(step);
        cursor_ = steps_.size();
    }
    else
    {
        bool merged = false;
        // Unsigned difference: the counter may wrap between two steps.
        if (merge && now - lastTime_ <= kMergeIntervalMs && mark_ < steps_.size())
        {
            auto& last = steps_.back();
            const bool bothActions = last.getAction() != nullptr && step.getAction() != nullptr;
            if (bothActions)
            {
                // Two actions merge only when they agree; a step of either kind never drops
                // an action.
                if (auto action = mergedAction(step))
                {
                    last.absorb(step, std::move(action));
                    merged = true;
                }
            }
            else if (single != -1 && single == lastIndex_)
            {
                // At most one of the two steps has an action here, so whichever exists is kept.
                last.absorb(step,
                            last.getAction() != nullptr ? last.getAction() : step.getAction());
                merged = true;
            }
        }
        if (!merged)
        {
            steps_.push_back(step);
            cursor_ = steps_.size();
        }
    }
    lastIndex_ = single;
    // Updated after a merge too, so the interval runs from the latest change: edits at 0, 400 and
    // 800 ms become one step.
    lastTime_ = now;
}

void UndoHistory::undo()
{
    lastIndex_ = -1;
    if (cursor_ == 0)
        return;
    // Moved before applying, because apply reads the cursor to set the modified flag and a host
    // callback must see the new position.
    --cursor_;
    // A copy: the host, told of the changes, may call back and edit the history.
    const UndoStep step = steps_[cursor_];
    apply(step, false);
}

void UndoHistory::redo()
{
    lastIndex_ = -1;
    if (cursor_ == steps_.size())
        return;
    const UndoStep step = steps_[cursor_];
    ++cursor_;
    apply(step, true);
}

void UndoHistory::apply(const UndoStep& step, bool forwards)
{
    if (const auto& action = step.getAction())
        if (!(forwards ? action->redo() : action->undo()))
            return;

    for (int pass = 0; pass < kPasses; ++pass)
    {
        for (const auto& change : step.getExposedChanges())
            if (parameters_.getKind(change.index) == pass)
                changer_.setParameterNotifyingHost(change.index,
                                                   forwards ? change.newValue : change.oldValue);
        for (const auto& change : step.getInternalChanges())
        {
            // The existence test comes first, so the kind is only asked of a parameter the manager
            // has.
            if (!parameters_.hasParameter(change.index) ||
                parameters_.getKind(change.index) != pass)
                continue;
            if (const auto& value = forwards ? change.newValue : change.oldValue)
                changer_.setObjectValue(change.index, *value);
        }
    }

    // At the start no step is in effect, so the state counts as unmodified.
    if (cursor_ == 0)
        modified_.clear();
    else
        modified_.set();
}

void UndoHistory::clear()
{
    // The saved snapshot is left alone, so restoreSnapshot can still bring the steps back.
    steps_.clear();
    cursor_ = 0;
    mark_ = 0;
    lastIndex_ = -1;
}

void UndoHistory::setMark()
{
    mark_ = cursor_;
    lastIndex_ = -1;
}

void UndoHistory::truncateToMark()
{
    cursor_ = std::min(mark_, steps_.size());
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(cursor_), steps_.end());
    lastIndex_ = -1;
}

void UndoHistory::saveSnapshot()
{
    snapshot_ = Snapshot{steps_, cursor_, mark_};
    lastIndex_ = -1;
}

void UndoHistory::restoreSnapshot()
{
    lastIndex_ = -1;
    if (!snapshot_)
        return;
    steps_ = std::move(snapshot_->steps);
    // The move replaces the vector's storage, so the room reserved in the constructor has to be
    // asked for again.
    steps_.reserve(kReservedSteps);
    cursor_ = snapshot_->cursor;
    mark_ = snapshot_->mark;
    snapshot_.reset();
}

void UndoHistory::rewindForCompare(int mode)
{
    lastIndex_ = -1;
    if (mode == 0)
    {
        // With 5 steps and cursor 3, mode 0 gives mark 3 and cursor 0; mode 1 then gives cursor 3
        // and mark 0. An earlier mark is overwritten.
        mark_ = cursor_;
        cursor_ = 0;
    }
    else if (mode == 1)
    {
        cursor_ = std::min(mark_, steps_.size());
        mark_ = 0;
    }
}

} // namespace velmora
