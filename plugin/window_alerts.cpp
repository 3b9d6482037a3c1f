#include "plugin/window_alerts.h"

#include <juce_gui_basics/juce_gui_basics.h>

void WindowAlerts::showWarning(const juce::String& message)
{
    juce::MessageManager::callAsync(
        [message]
        {
            // Without a display an alert window would take the host down.
            if (juce::Desktop::getInstance().isHeadless())
            {
                juce::Logger::writeToLog("Velmora: " + message);
                return;
            }
            juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Velmora",
                                                   message, "OK");
        });
}
