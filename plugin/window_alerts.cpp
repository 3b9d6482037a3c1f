#include "plugin/window_alerts.h"

#include "ui/dialogs/alerts.h"
#include "ui/look_and_feel/vex_look_and_feel.h"

#include <juce_gui_basics/juce_gui_basics.h>

void WindowAlerts::showWarning(const juce::String& message)
{
    // Any thread may warn; the product's alert logs instead where there is no display.
    juce::MessageManager::callAsync(
        [message]
        {
            // A processor made off the message thread left the default look to its first alert.
            velmora::VEXLookAndFeel::installAsDefault();
            velmora::showOkAlert(velmora::kWarningIcon, message);
        });
}
