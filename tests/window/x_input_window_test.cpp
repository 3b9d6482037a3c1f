// The harness's own message loop on a real display: input that JUCE's connection read while the
// message thread waited for an answer from the server still reaches the window.

#include "tests/support/x_input_queue.h"
#include "tests/window/editor_window.h"

namespace velmora
{
namespace
{

/// A window with a button that counts its clicks, and that counts the keys it gets.
class Target final : public juce::Component
{
public:
    Target()
    {
        setWantsKeyboardFocus(true);
        button.onClick = [this] { ++clicks; };
        addAndMakeVisible(button);
        setBounds(100, 100, 200, 100);
        button.setBounds(50, 30, 100, 40);
    }

    bool keyPressed(const juce::KeyPress&) override
    {
        ++keys;
        return true;
    }

    juce::TextButton button{"Press"};
    int clicks = 0;
    int keys = 0;
};

class XInputQueueWindow : public test::EditorWindow
{
};

TEST_F(XInputQueueWindow, InputReadWhileTheMessageThreadAskedTheServerArrives)
{
    Target window;
    window.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    window.setVisible(true);
    window.toFront(true);
    ASSERT_TRUE(test::loopUntil([&] { return window.getPeer()->isFocused(); }));
    window.grabKeyboardFocus();
    ASSERT_TRUE(test::loopUntil([&] { return window.hasKeyboardFocus(false); }));
    moveTo(centreOf(window.button));

    const struct
    {
        const char* name;
        juce::StringArray tool;
        std::function<bool()> arrived;
    } cases[] = {
        {"a key", {"key", "a"}, [&] { return window.keys == 1; }},
        {"a click, which lands at the release", {"click", "1"}, [&] { return window.clicks == 1; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // While the tool sends its events, the message thread only asks where the pointer is,
        // as JUCE itself does when it paints or looks for the keyboard focus: every event that
        // comes before an answer is read with it.
        juce::StringArray command{"env", "-u", "LD_PRELOAD", "xdotool"};
        command.addArray(c.tool);
        juce::ChildProcess tool;
        ASSERT_TRUE(tool.start(command, 0));
        while (tool.isRunning())
            (void)juce::Desktop::getMousePosition();
        // The server may still be sending what the tool asked for.
        for (int i = 0; i < 200 && test::queuedXEvents() == 0; ++i)
        {
            (void)juce::Desktop::getMousePosition();
            juce::Thread::sleep(1);
        }
        EXPECT_GT(test::queuedXEvents(), 0) << "nothing was left waiting in the connection";
        EXPECT_TRUE(test::loopUntil(c.arrived));
    }
}

} // namespace
} // namespace velmora
