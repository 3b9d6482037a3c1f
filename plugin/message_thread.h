#pragma once

#include <memory>

namespace velmora
{

/// Keeps this module's JUCE message thread running while any hold lives: a host on this
/// system gives a loaded module no event loop of its own, so the module runs one, as JUCE's
/// LV2 and VST3 wrappers do. Made and destroyed on the host's thread, after JUCE is
/// initialised and before it is shut down.
class MessageThreadHold
{
public:
    MessageThreadHold();
    ~MessageThreadHold();

    MessageThreadHold(const MessageThreadHold&) = delete;
    MessageThreadHold& operator=(const MessageThreadHold&) = delete;

private:
    struct Thread;
    std::unique_ptr<Thread> thread_;
};

} // namespace velmora
