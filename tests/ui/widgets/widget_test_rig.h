#pragma once

#include "core/parameters/parameter_change_forwarder.h"
#include "core/plugin_core.h"
#include "tests/support/temporary_home.h"
#include "ui/widgets/widget_types.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace velmora::test
{

/// Commands as the editor would receive them.
class CommandLog final : public UICommandHandler
{
public:
    bool handleCommand(int commandId, int arg) override
    {
        sent.emplace_back(commandId, arg);
        return true;
    }
    std::vector<std::pair<int, int>> sent;
};

/// The kit's widgets made by the real factory with a real processor in a temporary home; the
/// commands go to a log standing in for the editor.
class WidgetRig
{
public:
    WidgetRig()
    {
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

    /// Shown, as on the editor's panel: a hidden component's repaint leaves its buffered
    /// image as it was.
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

    /// A mouse event of the main mouse source at `position` in `component`.
    static juce::MouseEvent mouseAt(juce::Component& component, juce::Point<float> position,
                                    juce::ModifierKeys mods = {})
    {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, position,
                                now, 1, false);
    }

    static juce::Image snapshot(juce::Component& component)
    {
        return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    }

    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    PluginCore core;
    juce::Component owner;
    ParameterChangeForwarder forwarder;
    CommandLog commands;
    WidgetFactory factory;
};

} // namespace velmora::test
