#pragma once

#include <atomic>

namespace velmora
{

class AsyncBroadcaster;

/// Says that the current program differs from what was last loaded or saved. Every transition
/// raises the state broadcaster, and only a transition does.
///
/// Set from whatever thread changes a parameter, the audio thread included; every operation is
/// lock-free and allocates nothing.
class ModifiedFlag
{
public:
    /// `stateBroadcaster` is not owned and must outlive the flag. The flag starts clear.
    explicit ModifiedFlag(AsyncBroadcaster& stateBroadcaster) : stateBroadcaster_(stateBroadcaster)
    {
    }

    ModifiedFlag(const ModifiedFlag&) = delete;
    ModifiedFlag& operator=(const ModifiedFlag&) = delete;

    bool isSet() const noexcept { return set_.load(); }
    void set() noexcept;
    void clear() noexcept;

private:
    AsyncBroadcaster& stateBroadcaster_;
    // Written by any thread; the exchange makes exactly one of two racing changes the transition.
    std::atomic<bool> set_{false};
};

} // namespace velmora
