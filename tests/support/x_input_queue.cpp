// JUCE's X window system and its event loop's internals need the X headers, which define names
// such as Status and None: this file includes nothing else.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "tests/support/x_input_queue.h"

namespace velmora::test
{

namespace
{
/// JUCE's connection, or null without a display.
::Display* juceDisplay()
{
    auto* windows = juce::XWindowSystem::getInstanceWithoutCreating();
    return windows != nullptr ? windows->getDisplay() : nullptr;
}
} // namespace

int queuedXEvents()
{
    ::Display* display = juceDisplay();
    if (display == nullptr)
        return 0;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xEventsQueued(display, QueuedAlready);
}

void deliverQueuedXEvents()
{
    ::Display* display = juceDisplay();
    if (display == nullptr || queuedXEvents() == 0)
        return;
    // What the loop itself runs once the socket is readable: it dispatches every queued event.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(
        juce::X11Symbols::getInstance()->xConnectionNumber(display));
}

} // namespace velmora::test
