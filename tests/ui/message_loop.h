#pragma once

// JUCE's message loop, run from a test on the message thread.

#include <juce_events/juce_events.h>

#include <functional>

namespace velmora::test
{

/// Runs the message loop until `done` holds, for at most twenty seconds of loop time; returns
/// `done()`.
inline bool pumpUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 4000 && !done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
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
