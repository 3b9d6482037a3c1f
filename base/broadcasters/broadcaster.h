#pragma once

#include "base/listener_list.h"

namespace velmora
{

/// Tells its listeners at once, on the caller's thread, that something changed. Owners derive
/// from it or hold one; the id tells listeners of several broadcasters which one fired.
///
/// Not thread-safe: adding, removing and broadcasting happen on the message thread. Listeners
/// are not owned and must remove themselves before they are destroyed.
class Broadcaster
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /// `source` is the broadcaster that fired.
        virtual void broadcastReceived(Broadcaster& source) = 0;
    };

    explicit Broadcaster(int id) : id_(id) {}
    virtual ~Broadcaster() = default;

    Broadcaster(const Broadcaster&) = delete;
    Broadcaster& operator=(const Broadcaster&) = delete;

    int getId() const noexcept { return id_; }

    /// Appends; a listener added twice is called twice.
    void addListener(Listener* listener);
    /// Removes the first occurrence; a listener that is not listed is ignored. Also from inside
    /// a notification.
    void removeListener(Listener* listener);

    /// Calls every listener now, in the order added. A listener removed during the call is not
    /// called afterwards; one added during it is first called by the next broadcast.
    void broadcast();

private:
    const int id_;
    ListenerList<Listener*> listeners_;
};

} // namespace velmora
