#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

namespace velmora
{

/// A change flag that any thread raises and the message thread consumes, with a timer that polls
/// it.
///
/// Raising costs one atomic exchange: no lock, no allocation, safe on any thread including the
/// audio thread. Repeated raises before the flag is consumed collapse into one change; a raise
/// that comes while `onChange` runs leads to one more change later, so a raise is delivered at
/// most once and never lost.
///
/// The timer fires on the message thread, while the object may be built and destroyed on a host
/// thread. It therefore does not run at construction: the owner calls `start` once the object
/// and everything `onChange` reaches are complete, and every class that derives from this one
/// calls `stop` first thing in its destructor, before its own members go.
class ChangeDetector : private juce::Timer
{
public:
    /// `intervalMs`: the polling period of the timer, in milliseconds (at least 1).
    explicit ChangeDetector(int intervalMs);
    ~ChangeDetector() override;

    ChangeDetector(const ChangeDetector&) = delete;
    ChangeDetector& operator=(const ChangeDetector&) = delete;

    /// Marks a change. Any thread.
    void raise() noexcept { changed_.exchange(true); }

    /// Consumes a pending change and, when there was one, calls `onChange`. Message thread; the
    /// timer does only this, and an owner may call it to deliver a pending change at once.
    void dispatchIfChanged();

    /// Starts polling at the interval given at construction. Any thread; the timer calls back only
    /// while JUCE's message manager exists.
    void start();

    /// Stops polling; when it returns, no timer callback is running or will run. Any thread: off
    /// the message thread it takes the message manager's lock, so the message thread must not be
    /// waiting for the caller. Raises are kept and still delivered by `dispatchIfChanged`.
    void stop();

    bool isRunning() const noexcept { return isTimerRunning(); }
    int getIntervalMs() const noexcept { return intervalMs_; }

protected:
    /// Called on the message thread for each consumed change.
    virtual void onChange() = 0;

private:
    void timerCallback() final;

    const int intervalMs_;
    // Raised by any thread, consumed by the message thread.
    std::atomic<bool> changed_{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

} // namespace velmora
