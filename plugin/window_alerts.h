#pragma once

#include "core/interfaces/alert_sink.h"

/// Warnings as the plug-in shows them: an alert window titled "Velmora" with an "OK" button,
/// opened on the message thread without waiting for it; a line in the log where there is no
/// display.
class WindowAlerts final : public velmora::AlertSink
{
public:
    void showWarning(const juce::String& message) override;
};
