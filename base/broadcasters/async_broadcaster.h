#pragma once

#include "base/broadcasters/change_detector.h"
#include "base/listener_list.h"

namespace velmora
{

/// Tells its listeners on the message thread that something changed, however many times and
/// from whichever threads it was raised since the last notification: at most one notification
/// per timer interval.
///
/// `raise` (from `ChangeDetector`) is the only operation allowed off the message thread. The
/// timer does not run until the owner calls `start`, once construction is complete; the
/// destructor stops it first. Listeners are not owned and must remove themselves before they
/// are destroyed.
class AsyncBroadcaster final : public ChangeDetector
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /// Message thread. `source` is the broadcaster that fired.
        virtual void asyncBroadcastReceived(AsyncBroadcaster& source) = 0;
    };

    /// `intervalMs`: the timer period in milliseconds.
    explicit AsyncBroadcaster(int intervalMs);
    ~AsyncBroadcaster() override;

    /// Appends; a listener added twice is called twice. Message thread.
    void addListener(Listener* listener);
    /// Removes the first occurrence; a listener that is not listed is ignored. Message thread,
    /// also from inside a notification.
    void removeListener(Listener* listener);

private:
    void onChange() override;

    ListenerList<Listener*> listeners_;
};

} // namespace velmora
