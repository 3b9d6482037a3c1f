// JUCE's message thread for plug-in modules needs the X headers, which define names such as
// Status and None: this file includes nothing else.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include "plugin/message_thread.h"

namespace velmora
{

struct MessageThreadHold::Thread
{
    juce::SharedResourcePointer<juce::MessageThread> shared;
};

MessageThreadHold::MessageThreadHold() : thread_(std::make_unique<Thread>()) {}

MessageThreadHold::~MessageThreadHold() = default;

} // namespace velmora
