#pragma once

// The product's editor in a real window on a real (virtual) display, driven by real X input
// events: xdotool moves the pointer, presses buttons, turns the wheel and types, and JUCE
// receives them from the X server like any user's. The processor is real, in a temporary home,
// with a host-side listener that counts the change gestures the host would see.

#include "core/plugin_core.h"
#include "editor/ui_editor.h"
#include "tests/support/temporary_home.h"
#include "tests/ui/message_loop.h"
#include "ui/widgets/vex_rotary.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace velmora::test
{

/// Runs the message loop for `ms` milliseconds of loop time.
inline void loopFor(int ms)
{
    runLoopFor(ms);
}

/// The first component of `Type` at or below `in`, depth first; null when there is none.
template <typename Type> Type* findIn(juce::Component* in)
{
    if (in == nullptr)
        return nullptr;
    if (auto* found = dynamic_cast<Type*>(in))
        return found;
    for (auto* child : in->getChildren())
        if (auto* found = findIn<Type>(child))
            return found;
    return nullptr;
}

/// The text button reading `text` at or below `in`, depth first; null when there is none.
inline juce::TextButton* findButton(juce::Component* in, const juce::String& text)
{
    if (in == nullptr)
        return nullptr;
    if (auto* button = dynamic_cast<juce::TextButton*>(in);
        button != nullptr && button->getButtonText() == text)
        return button;
    for (auto* child : in->getChildren())
        if (auto* found = findButton(child, text))
            return found;
    return nullptr;
}

/// The entries of an open menu: the innermost components of its window, in order.
inline std::vector<juce::Component*> menuEntries(juce::Component& window)
{
    std::vector<juce::Component*> entries;
    std::function<void(juce::Component&)> collect = [&](juce::Component& c)
    {
        if (c.getNumChildComponents() == 0 && &c != &window)
            entries.push_back(&c);
        for (auto* child : c.getChildren())
            collect(*child);
    };
    collect(window);
    return entries;
}

/// Runs the message loop until `done` holds, for at most about twenty seconds: a loaded machine
/// (the sanitizer builds, tests in parallel) can hold an X event back for seconds.
inline bool loopUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 2000 && !done(); ++i)
        loopFor(10);
    return done();
}

/// What the host learns of one parameter: its change gestures and value changes.
class HostParameterLog final : public juce::AudioProcessorParameter::Listener
{
public:
    void parameterValueChanged(int, float) override { ++changes; }
    void parameterGestureChanged(int, bool starting) override { ++(starting ? begun : ended); }
    int begun = 0;
    int ended = 0;
    int changes = 0;
};

/// Stands in for the host's X error handler. JUCE installs one that ignores errors only in a
/// standalone application; hosts have their own. Without any, Xlib ends the process on the
/// first error, such as JUCE asking about a window that went away a moment before.
inline void ignoreXErrors()
{
    using Handler = int (*)(void*, void*);
    using SetHandler = Handler (*)(Handler);
    // Already loaded by JUCE; the handle stays open for the process's life.
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW);
    if (x11 == nullptr)
        return;
    if (auto* set = reinterpret_cast<SetHandler>(::dlsym(x11, "XSetErrorHandler")))
        set([](void*, void*) { return 0; });
}

class EditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::Desktop::getInstance().isHeadless())
            GTEST_SKIP() << "no display: run under scripts/with-display";
        ignoreXErrors();
        core = std::make_unique<PluginCore>(
            nullptr, [](PluginCore& c) -> juce::AudioProcessorEditor* { return new UIEditor(&c); });
        core->setPlayConfigDetails(2, 2, 48000.0, 512);
        core->prepareToPlay(48000.0, 512);
    }

    void TearDown() override
    {
        closeEditor();
        for (auto* parameter : core == nullptr ? juce::Array<juce::AudioProcessorParameter*>()
                                               : core->getParameters())
            parameter->removeListener(&log);
        core.reset();
    }

    /// Opens the editor as the host does and shows it on the desktop at (40, 40).
    UIEditor& openEditor()
    {
        editor.reset(dynamic_cast<UIEditor*>(core->createEditorIfNeeded()));
        EXPECT_NE(editor, nullptr);
        editor->setTopLeftPosition(40, 40);
        editor->addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setVisible(true);
        editor->toFront(true);
        loopUntil([this] { return editor->isShowing() && editor->getPeer() != nullptr; });
        loopFor(300); // mapped, focused and painted once
        return *editor;
    }

    void closeEditor()
    {
        editor.reset();
        loopFor(20);
    }

    /// Renders blocks, the first carrying a program change to `program` (0..127), until the
    /// processor's program is `name`.
    bool playProgramChange(int program, const juce::String& name)
    {
        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::programChange(1, program), 0);
        return loopUntil(
            [&]
            {
                buffer.clear();
                {
                    const juce::ScopedLock lock(core->getCallbackLock());
                    core->processBlock(buffer, midi);
                }
                return core->getPresetManagerModel()->getPresetAttributes().getName() == name;
            });
    }

    /// Starts counting the host's view of parameter `index`.
    void listenTo(int index) { core->getParameters()[index]->addListener(&log); }

    /// Runs xdotool with `args` and lets the editor take the events it caused.
    static void xdo(const juce::StringArray& args)
    {
        // Whatever the test program was preloaded with stays out of the tool.
        juce::StringArray command{"env", "-u", "LD_PRELOAD", "xdotool"};
        command.addArray(args);
        juce::ChildProcess process;
        ASSERT_TRUE(process.start(command, 0)) << command.joinIntoString(" ");
        while (process.isRunning())
            loopFor(5);
        loopFor(80);
    }

    /// The screen position of `local` in `component`, through every transform on the way.
    static juce::Point<int> onScreen(juce::Component& component, juce::Point<int> local)
    {
        return component.localPointToGlobal(local);
    }

    /// Where the pointer is now, as the server knows it (JUCE's own idea is the last event's).
    static juce::Point<int> pointer()
    {
        juce::ChildProcess process;
        if (!process.start(juce::StringArray{"env", "-u", "LD_PRELOAD", "xdotool",
                                             "getmouselocation", "--shell"},
                           juce::ChildProcess::wantStdOut))
            return {-1, -1};
        juce::StringArray lines;
        lines.addLines(process.readAllProcessOutput());
        juce::Point<int> at{-1, -1};
        for (const auto& line : lines)
        {
            if (line.startsWith("X="))
                at.x = line.substring(2).getIntValue();
            else if (line.startsWith("Y="))
                at.y = line.substring(2).getIntValue();
        }
        return at;
    }

    static void moveTo(juce::Point<int> at)
    {
        // A synchronous move to where the pointer already is waits for a motion that never
        // comes, until the tool gives up.
        if (pointer() != at)
            xdo({"mousemove", "--sync", juce::String(at.x), juce::String(at.y)});
        // A press follows only once JUCE has taken the motion, so that what it sees under the
        // pointer is the press's target (not over a JUCE window, it never will: half a second).
        for (int i = 0; i < 100 && juce::Desktop::getMousePosition() != at; ++i)
            loopFor(5);
    }

    /// A press at `from`, a move in `steps` steps by `delta`, and a release.
    static void drag(juce::Point<int> from, juce::Point<int> delta, int steps = 10)
    {
        moveTo(from);
        xdo({"mousedown", "1"});
        for (int i = 1; i <= steps; ++i)
            moveTo(from + juce::Point<int>(delta.x * i / steps, delta.y * i / steps));
        xdo({"mouseup", "1"});
    }

    static void click(juce::Point<int> at, const juce::String& withKey = {})
    {
        moveTo(at);
        if (withKey.isNotEmpty())
            xdo({"keydown", withKey});
        xdo({"click", "1"});
        if (withKey.isNotEmpty())
            xdo({"keyup", withKey});
    }

    static juce::Point<int> centreOf(juce::Component& component)
    {
        return onScreen(component, component.getLocalBounds().getCentre());
    }

    static void clickOn(juce::Component& component, const juce::String& withKey = {})
    {
        click(centreOf(component), withKey);
    }

    /// Wheel notches: positive away from the user (button 4), negative towards (button 5).
    static void wheel(juce::Point<int> at, int notches)
    {
        moveTo(at);
        for (int i = 0; i < std::abs(notches); ++i)
            xdo({"click", notches > 0 ? "4" : "5"});
    }

    /// Whether the X server gives the keyboard to one of the test's windows. A window that has
    /// just gone (an answered alert, a closed menu) hands it back only a moment later, and keys
    /// typed before then reach no window; a user would wait for the focus too.
    static bool keyboardIsOurs()
    {
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
            if (juce::ComponentPeer::getPeer(i)->isFocused())
                return true;
        return false;
    }

    static void type(const juce::String& text)
    {
        EXPECT_TRUE(loopUntil(keyboardIsOurs)) << "no window takes the keys \"" << text << '"';
        xdo({"type", "--delay", "30", text});
    }

    static void key(const juce::String& name)
    {
        EXPECT_TRUE(loopUntil(keyboardIsOurs)) << "no window takes the key " << name;
        xdo({"key", name});
    }

    /// The modal component on top when it is, or holds, a `Type`; else null.
    template <typename Type> static Type* modal()
    {
        return findIn<Type>(juce::Component::getCurrentlyModalComponent());
    }

    /// Activates a top-level window through the window manager, which raises it and gives it
    /// the keyboard, and waits until it is the active one. (The tool asks the window manager;
    /// asking the server from here whether a window has the focus races with windows going.)
    static bool bringToFront(juce::Component& window)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return false;
        const auto id = static_cast<juce::uint64>(
            reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle()));
        xdo({"windowactivate", "--sync", juce::String(id)});
        return true;
    }

    /// Where the X server has `window`'s window: xdotool's X, Y, WIDTH and HEIGHT.
    static juce::String serverGeometry(juce::Component& window)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return "no window";
        const auto id = static_cast<juce::uint64>(
            reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle()));
        juce::ChildProcess process;
        if (!process.start(juce::StringArray{"env", "-u", "LD_PRELOAD", "xdotool",
                                             "getwindowgeometry", "--shell", juce::String(id)},
                           juce::ChildProcess::wantStdOut))
            return "unknown";
        juce::StringArray lines;
        lines.addLines(process.readAllProcessOutput());
        lines.removeEmptyStrings();
        lines.removeString("WINDOW=" + juce::String(id));
        return lines.joinIntoString(" ");
    }

    /// Waits for an alert on top, shown in a window of its own; null when none came.
    static juce::AlertWindow* waitForAlert()
    {
        juce::AlertWindow* alert = nullptr;
        loopUntil(
            [&]
            {
                alert = modal<juce::AlertWindow>();
                return alert != nullptr && alert->isShowing() && alert->getPeer() != nullptr;
            });
        return alert;
    }

    /// Answers the alert on top with a click on its button `text` and waits until it has left
    /// the screen; returns the alert's message, empty when no alert came. The click comes once
    /// the window manager has made the alert the active window: a window it has just placed may
    /// still be moving, and a click computed from its bounds would miss. (A click needs no
    /// keyboard focus, which on a loaded machine may still be on its way to the alert.)
    static juce::String answerAlert(const juce::String& text)
    {
        auto* alert = waitForAlert();
        if (alert == nullptr)
        {
            ADD_FAILURE() << "no alert to answer " << text;
            return {};
        }
        // The alert describes itself as its title, ". " and its message.
        const juce::String message =
            alert->getDescription().fromFirstOccurrenceOf(alert->getName() + ". ", false, false);
        juce::Component::SafePointer<juce::Component> open(alert);
        bringToFront(*alert);
        loopFor(100); // where the window manager put it, as JUCE learns it
        juce::String clicked;
        if (auto* button = findButton(open.getComponent(), text))
        {
            clicked = "the button at " + button->getScreenBounds().toString() + " in " +
                      open->getScreenBounds().toString() +
                      " (the server: " + serverGeometry(*open) + ")";
            clickOn(*button);
        }
        else
            ADD_FAILURE() << "no button " << text << " on \"" << message << '"';
        EXPECT_TRUE(loopUntil([&] { return open == nullptr || !open->isOnDesktop(); }))
            << "the alert \"" << message << "\" stayed; clicked " << clicked << ", now "
            << (open == nullptr ? juce::String()
                                : open->getScreenBounds().toString() +
                                      " (the server: " + serverGeometry(*open) + ")")
            << ", pointer " << pointer().toString() << ", " << queuedXEvents()
            << " X events waiting";
        activateTopWindow();
        return message;
    }

    /// Makes the window now on top active again once one above it has gone: the window manager
    /// takes its frame off the screen only when it gets to it, and until then a click there
    /// lands on the frame and keys go nowhere. It does things in turn, so once it has activated
    /// the window below, the frame is gone.
    static void activateTopWindow()
    {
        juce::Component* top = nullptr;
        if (auto* modalComponent = juce::Component::getCurrentlyModalComponent())
            top = modalComponent->getTopLevelComponent();
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); top == nullptr && --i >= 0;)
            if (auto* window = desktop.getComponent(i);
                window->isVisible() && window->getPeer() != nullptr &&
                (window->getPeer()->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) == 0)
                top = window;
        if (top != nullptr)
            bringToFront(*top);
        loopFor(50);
    }

    /// A press at `from`, the pointer moved in steps to `to` and a release, with `withKey` held,
    /// as a drag and drop in `container`; waits until the drop is over.
    static void dragAndDrop(juce::DragAndDropContainer& container, juce::Point<int> from,
                            juce::Point<int> to, const juce::String& withKey = {})
    {
        // The last drop's image may still be fading in a window of its own under the pointer; a
        // press there goes to that window, and the release with it.
        EXPECT_TRUE(loopUntil(
            []
            {
                for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
                    if (auto* peer = juce::ComponentPeer::getPeer(i);
                        (peer->getStyleFlags() & juce::ComponentPeer::windowIgnoresMouseClicks) !=
                            0 &&
                        dynamic_cast<juce::TooltipWindow*>(&peer->getComponent()) == nullptr)
                        return false;
                return true;
            }));
        moveTo(from);
        xdo({"mousedown", "1"});
        if (withKey.isNotEmpty())
            xdo({"keydown", withKey});
        for (int i = 1; i <= 12; ++i)
            moveTo(from + (to - from) * i / 12);
        EXPECT_TRUE(container.isDragAndDropActive());
        xdo({"mouseup", "1"});
        if (withKey.isNotEmpty())
            xdo({"keyup", withKey});
        // A refused drop flies back to its row first; a list starts no drag until it is home.
        EXPECT_TRUE(loopUntil([&container] { return !container.isDragAndDropActive(); }))
            << "drag from " << from.toString() << " to " << to.toString() << ", buttons "
            << (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() ? "down" : "up")
            << (juce::Desktop::getInstance().getMainMouseSource().isDragging()
                    ? ", JUCE's pointer dragging"
                    : ", JUCE's pointer released")
            << ", " << queuedXEvents() << " X events waiting, pointer " << pointer().toString();
    }

    VEXRotary& rotary(int index)
    {
        auto* found = editor->getRotary(index);
        EXPECT_NE(found, nullptr) << index;
        return *found;
    }

    /// The middle of a knob's picture and of its value text, on screen.
    juce::Point<int> knobCentre(int index) { return onScreen(rotary(index), {24, 24}); }
    juce::Point<int> valueText(int index) { return onScreen(rotary(index), {24, 50}); }

    float value(int index) const { return core->getParameters()[index]->getValue(); }
    std::size_t undoSteps() const { return core->getUndoHistory()->getCursor(); }

    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<PluginCore> core;
    std::unique_ptr<UIEditor> editor;
    HostParameterLog log;
};

} // namespace velmora::test
