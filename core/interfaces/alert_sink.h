#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

/// Shows the user a warning: a modal alert titled with the product name and an "OK" button,
/// or a line in the log where there is no display. Any thread; the alert itself appears on the
/// message thread and the call does not wait for it.
class AlertSink
{
public:
    virtual ~AlertSink() = default;
    virtual void showWarning(const juce::String& message) = 0;
};

} // namespace velmora
