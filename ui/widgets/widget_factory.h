#pragma once

#include "ui/widgets/widget.h"
#include "ui/widgets/widget_mixins.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace velmora
{

/// Makes one new widget of a type; only allocates and constructs.
using WidgetCreator = std::function<std::unique_ptr<Widget>()>;
/// The creators by widget type id.
using WidgetCreatorMap = std::map<int, WidgetCreator>;

/// What the factory hands to the widgets it makes: the owning editor's component and the
/// processor's interfaces. Any of them may be null; a widget is given what it derives a mix-in
/// for. All must outlive the widgets.
struct WidgetContext
{
    juce::Component* owner = nullptr;
    ParameterChangeForwarder* forwarder = nullptr;
    ParameterChanger* parameterChanger = nullptr;
    GetParameterValue* parameterValues = nullptr;
    UICommandHandler* commandHandler = nullptr;
    ProcessCoreCallback* processCoreCallback = nullptr;
    UndoHandler* undoHandler = nullptr;
    ActionHandler* actionHandler = nullptr;
    MidiControlConfig* midiControlConfig = nullptr;
};

/// Creates the editor's widgets by type id and keeps plain pointers to them: the set of created
/// widgets and the tick set of those that want the UI tick. It owns no widget: a widget with a
/// parent belongs to that parent, one without belongs to the caller. A widget that goes leaves
/// both sets; a factory that goes lets all its widgets go, which then no longer know it.
/// Message thread.
class WidgetFactory
{
public:
    WidgetFactory() = default;
    ~WidgetFactory();

    /// Empties the record: creators, context and both sets.
    void init();
    /// Called once before any widget is created.
    void setContext(WidgetCreatorMap creators, const WidgetContext& context);
    /// A type id that already has a creator keeps its first one.
    void registerCreator(int typeId, const WidgetCreator& creator);

    /// Creates, names, skins, wires, enters in the sets, places and refreshes a widget, in that
    /// order. A parent id of 0 or of no created widget leaves the widget without a parent and
    /// its visibility untouched; else it becomes the parent's topmost child with the given
    /// visibility. The size is the requested one when width or height is non-zero, else the
    /// preferred size that `applySkin` set. Null for a type id without a creator, and when the
    /// creator or the widget throws (a missing resource, say): nothing reaches the caller.
    /// A widget returned without a parent is the caller's to own.
    Widget* createWidget(int parentId, int typeId, int widgetId, const std::vector<int>& parameters,
                         int x, int y, int width, int height, bool visible);

    /// The created widget with that id, or null.
    Widget* findWidget(int widgetId) const;
    /// Ticks every widget of the tick set.
    void tickAll() { tickSet_.tickAll(); }

    const std::vector<Widget*>& getCreatedWidgets() const noexcept { return created_; }
    const UITickSet& getTickSet() const noexcept { return tickSet_; }
    const WidgetContext& getContext() const noexcept { return context_; }

    WidgetFactory(const WidgetFactory&) = delete;
    WidgetFactory& operator=(const WidgetFactory&) = delete;

private:
    friend class Widget;
    /// From a widget's destructor.
    void forgetWidget(Widget* widget);
    void releaseWidgets();
    void wire(Widget& widget, const std::vector<int>& parameters);

    WidgetCreatorMap creators_;
    WidgetContext context_;
    std::vector<Widget*> created_;
    UITickSet tickSet_;
};

} // namespace velmora
