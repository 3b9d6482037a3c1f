/*
 * Keeps at most one queued record per kind and id, in order of first arrival, with both lists
 * guarded by locks.
 */
#include "ui/dialogs/controller_change_queue.h"

#include <algorithm>

namespace velmora
{

ControllerChangeQueue::ControllerChangeQueue()
{
    main_.reserve(kReserved);
    pending_.reserve(kReserved);
}

ControllerChangeQueue::~ControllerChangeQueue() = default;

void ControllerChangeQueue::post(const ControllerChangeRecord& record)
{
    const juce::ScopedLock lock(mainLock_);
    // A replaced record keeps its turn: with A and B queued, a new A leaves the order A, B but
    // carries the new contents.
    const auto same = std::find_if(main_.begin(), main_.end(),
                                   [&record](const auto& queued) {
                                       return queued.kind == record.kind && queued.id == record.id;
                                   });
    if (same != main_.end())
        *same = record;
    else
        main_.push_back(record);
}

bool ControllerChangeQueue::pop(ControllerChangeRecord& out)
{
    const juce::ScopedLock lock(mainLock_);
    if (main_.empty())
        return false;
    out = main_.front();
    main_.erase(main_.begin());
    return true;
}

void ControllerChangeQueue::mergePending()
{
    // Both locks are held until the pending list is cleared, so no record can slip in between and
    // be lost. post takes mainLock_ again for each record.
    const juce::ScopedLock mainLock(mainLock_);
    const juce::ScopedLock pendingLock(pendingLock_);
    for (const auto& record : pending_)
        post(record);
    pending_.clear();
}

std::size_t ControllerChangeQueue::size() const
{
    const juce::ScopedLock lock(mainLock_);
    return main_.size();
}

} // namespace velmora
