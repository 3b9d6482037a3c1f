#include "plugin/window_alerts.h"

#include "ui/dialogs/alerts.h"

#include <juce_gui_basics/juce_gui_basics.h>

void WindowAlerts::showWarning(const juce::String& message)
{
    // Any thread may warn; the product's alert logs instead where there is no display.
    juce::MessageManager::callAsync([message]
                                    { velmora::showOkAlert(velmora::kWarningIcon, message); });
}
