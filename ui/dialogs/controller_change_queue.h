#pragma once

#include "core/interfaces/controller_change_sink.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace velmora
{

/// The editor's queue of `ControllerChangeRecord`s: producers post, the editor's UI tick pops
/// until the queue is empty (applying each record after `pop` returned, outside the lock) and
/// then merges the pending list. Every operation locks, so any thread but the audio thread may
/// post; a record posted from elsewhere still waits for the next tick.
class ControllerChangeQueue final : public ControllerChangeSink
{
public:
    /// Records either list holds before it allocates.
    static constexpr std::size_t kReserved = 512;

    ControllerChangeQueue();
    ~ControllerChangeQueue() override;

    ControllerChangeQueue(const ControllerChangeQueue&) = delete;
    ControllerChangeQueue& operator=(const ControllerChangeQueue&) = delete;

    /// Overwrites, in its place, the oldest queued record with the same kind and id; appends
    /// when there is none.
    void post(const ControllerChangeRecord& record) override;

    /// Takes the oldest record into `out`; false, leaving `out` alone, when the queue is empty.
    bool pop(ControllerChangeRecord& out);

    /// Posts every pending record into the queue, oldest first, by the rule of `post`.
    void mergePending();

    /// Main list's records, for the editor's checks and tests.
    std::size_t size() const;

private:
    // Lock order: mainLock_, then pendingLock_. mainLock_ is re-entrant, so merging may post.
    juce::CriticalSection mainLock_;
    juce::CriticalSection pendingLock_;
    std::vector<ControllerChangeRecord> main_;
    std::vector<ControllerChangeRecord> pending_;
};

} // namespace velmora
