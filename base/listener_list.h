#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace velmora
{

/// An ordered list of listener entries, not owned, in the order they were added. The same entry
/// may be listed more than once.
///
/// A notification walks a copy of the list and calls only the entries still present in the live
/// list when their turn comes: an entry removed during the walk is not called afterwards, and an
/// entry added during the walk is first called by the next one. Listeners may therefore add and
/// remove entries, themselves included, from inside a notification, and may start another walk.
/// A listener may also destroy the list, with the object that holds it: the walk then stops, and
/// tells its caller that the list has gone.
///
/// `Entry` is a pointer or a small value compared with ==. Message thread only: nothing here is
/// locked, and a walk allocates its copy.
template <typename Entry> class ListenerList
{
public:
    ListenerList() = default;
    ~ListenerList() = default;
    // A copy has entries of its own and a life of its own.
    ListenerList(const ListenerList& other) : entries_(other.entries_) {}
    ListenerList& operator=(const ListenerList& other)
    {
        entries_ = other.entries_;
        return *this;
    }

    void add(Entry entry) { entries_.push_back(std::move(entry)); }

    /// Removes the first occurrence; an entry that is not listed is ignored.
    void removeFirst(const Entry& entry)
    {
        if (auto found = std::find(entries_.begin(), entries_.end(), entry);
            found != entries_.end())
            entries_.erase(found);
    }

    /// Removes every occurrence.
    void removeAll(const Entry& entry) { std::erase(entries_, entry); }

    /// Removes every entry for which `predicate` (const Entry&) answers true.
    template <typename Predicate> void removeAllIf(Predicate predicate)
    {
        std::erase_if(entries_, predicate);
    }

    bool contains(const Entry& entry) const
    {
        return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
    }

    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }

    /// Calls `notify` (const Entry&) for each entry of a copy of the list, in order, when that
    /// entry is still present in the live list at that moment. Returns false when a call
    /// destroyed the list: the walk stopped there, and the caller's object may have gone too.
    template <typename Notify> bool forEach(Notify&& notify) const
    {
        const std::weak_ptr<const Alive> alive = alive_;
        const auto snapshot = entries_;
        for (const auto& entry : snapshot)
        {
            if (alive.expired())
                return false;
            if (contains(entry))
                notify(entry);
        }
        return !alive.expired();
    }

private:
    struct Alive
    {
    };

    std::vector<Entry> entries_;
    /// Lives exactly as long as this list: a walk holds it weakly to learn whether the list
    /// outlived a call.
    std::shared_ptr<const Alive> alive_ = std::make_shared<const Alive>();
};

} // namespace velmora
