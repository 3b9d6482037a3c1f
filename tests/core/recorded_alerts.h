#pragma once

// An alert sink that keeps the processor's warnings, for tests of what the user is told.
#include "core/plugin_core.h"

namespace velmora::test
{

class RecordedAlerts final : public AlertSink
{
public:
    explicit RecordedAlerts(juce::StringArray& shown) : shown_(shown) {}
    void showWarning(const juce::String& message) override { shown_.add(message); }

private:
    juce::StringArray& shown_;
};

} // namespace velmora::test
