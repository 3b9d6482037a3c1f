#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

class AlertSink
{
public:
    virtual ~AlertSink() = default;
    virtual void showWarning(const juce::String& message) = 0;
};

} // namespace velmora
