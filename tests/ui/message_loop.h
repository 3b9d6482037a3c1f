#pragma once

// JUCE's message loop, run from a test on the message thread.

#include "tests/support/x_input_queue.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <functional>

namespace velmora::test
{

/// Runs the message loop for `ms` milliseconds of loop time, in turns of at most 5 ms; after
/// each, the X events that JUCE has read but left waiting are handed out (x_input_queue.h).
inline void runLoopFor(int ms)
{
    for (int left = std::max(1, ms); left > 0; left -= 5)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(std::min(left, 5));
        deliverQueuedXEvents();
    }
}

/// Runs the message loop until `done` holds, for at most twenty seconds of loop time; returns
/// `done()`.
inline bool pumpUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 4000 && !done(); ++i)
        runLoopFor(5);
    return done();
}

/// Runs the message loop until every message posted so far was delivered.
inline void pumpPending()
{
    bool reached = false;
    juce::MessageManager::callAsync([&reached] { reached = true; });
    pumpUntil([&reached] { return reached; });
}

} // namespace velmora::test
