#pragma once

// Real widgets off-screen: made by the real factory with the kit's creators, wired to a real
// processor in a temporary home, and the mouse events the component would get from JUCE.

#include "core/interfaces/parameter_change_listener.h"
#include "core/parameters/parameter_change_forwarder.h"
#include "core/parameters/parameter_change_poller.h"
#include "core/plugin_core.h"
#include "core/undo/undo_history.h"
#include "tests/support/temporary_home.h"
#include "tests/ui/mouse_events.h"
#include "ui/widgets/widget_factory.h"
#include "ui/widgets/widget_types.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace velmora::test
{

/// Hands what the poller finds to the widgets, as the editor does.
class ForwardingListener final : public ParameterChangeListener
{
public:
    explicit ForwardingListener(ParameterChangeForwarder& forwarder) : forwarder_(forwarder) {}
    void exposedParameterChanged(int index, float value) override
    {
        forwarder_.forwardExposed(index, value);
    }
    void internalParameterChanged(int index, const InternalParameter* value) override
    {
        forwarder_.forwardInternal(index, value);
    }

private:
    ParameterChangeForwarder& forwarder_;
};

/// Commands as the editor receives them: logged, then handed to the processor as the editor
/// does with the ones it does not handle itself.
class CommandLog final : public UICommandHandler
{
public:
    explicit CommandLog(UICommandHandler& next) : next_(next) {}
    bool handleCommand(int commandId, int arg) override
    {
        sent.emplace_back(commandId, arg);
        return next_.handleCommand(commandId, arg);
    }
    std::vector<std::pair<int, int>> sent;

private:
    UICommandHandler& next_;
};

class WidgetRig
{
public:
    WidgetRig()
    {
        core.setPlayConfigDetails(2, 2, 48000.0, 512);
        core.prepareToPlay(48000.0, 512);
        core.handleCommand(1003, 0); // a new program: every parameter at its default
        poller.poll();               // the poller now knows that program
        factory.setContext(makeWidgetCreators(), {.owner = &owner,
                                                  .forwarder = &forwarder,
                                                  .parameterChanger = &core,
                                                  .parameterValues = &core,
                                                  .commandHandler = &commands,
                                                  .processCoreCallback = &core,
                                                  .undoHandler = &core,
                                                  .actionHandler = &core,
                                                  .midiControlConfig = &core.getMidiLearnState()});
    }

    /// A new unparented widget of the type, the caller's to own; null when it was not made.
    template <typename W>
    std::unique_ptr<W> make(int typeId, int widgetId, const std::vector<int>& parameters = {})
    {
        std::unique_ptr<Widget> made(
            factory.createWidget(0, typeId, widgetId, parameters, 0, 0, 0, 0, true));
        auto* typed = dynamic_cast<W*>(made.get());
        if (typed == nullptr)
            return nullptr;
        return std::unique_ptr<W>(static_cast<W*>(made.release()));
    }

    /// A new widget of the type on the rig's panel, shown as on the editor's (a hidden
    /// component's repaint leaves its buffered image as it was); null when it was not made.
    template <typename W>
    W* create(int typeId, int widgetId, const std::vector<int>& parameters = {}, int width = 0,
              int height = 0)
    {
        Widget* widget =
            factory.createWidget(0, typeId, widgetId, parameters, 0, 0, width, height, true);
        if (widget != nullptr)
            widget->setVisible(true);
        return dynamic_cast<W*>(widget);
    }

    /// An outside change of a parameter: the processor takes it and the widgets hear of it
    /// through the editor's polling. The poll before it stands for the editor's timer, which
    /// has long since seen what the widgets themselves changed.
    void changeFromOutside(int index, float value)
    {
        poller.poll();
        core.setParameterNotifyingHost(index, value);
        poller.poll();
    }
    void undo()
    {
        poller.poll();
        core.undo();
        poller.poll();
    }

    /// The undo steps before the history's cursor.
    std::size_t undoSteps() { return core.getUndoHistory()->getCursor(); }

    static juce::MouseEvent mouse(juce::Component& target, juce::Point<float> at,
                                  juce::Point<float> pressedAt,
                                  juce::ModifierKeys mods = juce::ModifierKeys())
    {
        return mouseEvent(target, at, pressedAt, mods);
    }

    /// A click-like event at `position`: pressed where it is.
    static juce::MouseEvent mouseAt(juce::Component& target, juce::Point<float> position,
                                    juce::ModifierKeys mods = {})
    {
        return mouse(target, position, position, mods);
    }

    static juce::Image snapshot(juce::Component& component)
    {
        return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    }

    static juce::MouseWheelDetails wheel(float deltaX, float deltaY)
    {
        return wheelDetails(deltaX, deltaY);
    }

    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    PluginCore core;
    juce::Component owner;
    ParameterChangeForwarder forwarder;
    CommandLog commands{core};
    WidgetFactory factory;
    ForwardingListener listener{forwarder};
    ParameterChangePoller poller{listener, core};
};

} // namespace velmora::test
