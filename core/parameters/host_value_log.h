#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmora
{

/// The newest value the host (or the editor, through the host's parameter) set for each exposed
/// parameter since the last MIDI program request. That program is loaded later, on the message
/// thread, and would overwrite what came after the request; the processor sets these values
/// again once the load has ended, so that they win as they would over a load that took no time.
///
/// Threads: `record` on any thread that sets a host parameter, the audio thread included, and
/// `clear` on the audio thread: single atomic stores, no lock, no allocation. `inOrder` on the
/// message thread.
class HostValueLog
{
public:
    struct Value
    {
        int index;
        float value;
        std::uint32_t order; ///< grows with each record (and wraps); never 0

        bool operator==(const Value&) const = default;
    };

    /// Set-up, before any other call: one entry per exposed parameter.
    void init(int count);

    /// Any thread. An index without an entry is ignored.
    void record(int index, float value) noexcept;
    /// Audio thread, at a MIDI program request: what was set before it loses to that program.
    void clear() noexcept;
    /// The values recorded since the last `clear`, one per parameter, in the order they came.
    std::vector<Value> inOrder() const;

private:
    /// The order in the high half, the value's bits in the low one; 0 for none.
    std::unique_ptr<std::atomic<std::uint64_t>[]> entries_;
    int count_ = 0;
    std::atomic<std::uint32_t> order_{0};
};

} // namespace velmora
