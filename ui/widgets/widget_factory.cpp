/*
 * Turns a type id into a live widget: the creator makes it, the context connects it, and the
 * factory records plain pointers for lookup by id and for ticking. The record and each widget's
 * back pointer are kept in step from both ends: a dying widget removes itself through
 * forgetWidget, and releaseWidgets clears the back pointers of widgets that outlive the record.
 * The creators and the context must therefore be set before createWidget runs.
 */
#include "ui/widgets/widget_factory.h"

#include <algorithm>
#include <exception>

namespace velmora
{

WidgetFactory::~WidgetFactory()
{
    releaseWidgets();
}

void WidgetFactory::init()
{
    releaseWidgets();
    creators_.clear();
    context_ = {};
}

void WidgetFactory::setContext(WidgetCreatorMap creators, const WidgetContext& context)
{
    creators_ = std::move(creators);
    context_ = context;
}

void WidgetFactory::registerCreator(int typeId, const WidgetCreator& creator)
{
    creators_.try_emplace(typeId, creator);
}

Widget* WidgetFactory::createWidget(int parentId, int typeId, int widgetId,
                                    const std::vector<int>& parameters, int x, int y, int width,
                                    int height, bool visible)
{
    const auto creator = creators_.find(typeId);
    // An empty std::function counts as no creator, since calling it would throw.
    if (creator == creators_.end() || !creator->second)
        return nullptr;
    try
    {
        // Owned here until the end, so that a widget that throws on the way is deleted and
        // leaves the sets and its parent again.
        std::unique_ptr<Widget> widget = creator->second();
        if (widget == nullptr)
            return nullptr;
        widget->setWidgetId(widgetId);
        // From here the widget knows its factory, so if a later step throws, its destructor takes
        // it out of the record through forgetWidget before the handler below runs.
        widget->setContext(context_.owner, this, context_.midiControlConfig);
        widget->applySkin(width, height);
        wire(*widget, parameters);
        created_.push_back(widget.get());
        if (auto* ticked = dynamic_cast<UsesUITick*>(widget.get()))
            tickSet_.add(*ticked);
        if (parentId != 0)
            if (Widget* parent = findWidget(parentId))
            {
                parent->addChildComponent(widget.get());
                widget->setVisible(visible);
            }
        // One non-zero dimension is enough to bypass the preferred size: a request of 80 by 0
        // gives bounds 80 wide and 0 high.
        const bool requested = width != 0 || height != 0;
        widget->setBounds(x, y, requested ? width : widget->getPreferredWidth(),
                          requested ? height : widget->getPreferredHeight());
        widget->refresh();
        // A parented widget now belongs to its parent, which deletes it.
        return widget.release();
    }
    catch (const std::exception& error)
    {
        DBG("Widget of type " << typeId << " not created: " << error.what());
        return nullptr;
    }
}

void WidgetFactory::wire(Widget& widget, const std::vector<int>& parameters)
{
    // The mix-ins are not bases of Widget, so each cast looks sideways through the complete object
    // and yields null when the widget's class lacks that mix-in.
    if (auto* undo = dynamic_cast<CanUndo*>(&widget))
        undo->setUndoHandler(context_.undoHandler);
    if (auto* commands = dynamic_cast<UsesUICommandHandler*>(&widget))
        commands->setUICommandHandler(context_.commandHandler);
    if (auto* actions = dynamic_cast<ActionInvoker*>(&widget))
        actions->setActionHandler(context_.actionHandler);
    if (auto* callback = dynamic_cast<UsesProcessCoreCallback*>(&widget))
        callback->setProcessCoreCallback(context_.processCoreCallback);
    if (auto* parameterWidget = dynamic_cast<UsesParameters*>(&widget))
        parameterWidget->attach(context_.forwarder, parameters, context_.parameterChanger,
                                context_.parameterValues);
}

Widget* WidgetFactory::findWidget(int widgetId) const
{
    // Walks in creation order, so among widgets sharing an id the oldest wins.
    const auto found =
        std::find_if(created_.begin(), created_.end(),
                     [widgetId](const Widget* w) { return w->getWidgetId() == widgetId; });
    return found == created_.end() ? nullptr : *found;
}

void WidgetFactory::forgetWidget(Widget* widget)
{
    // Its `UsesUITick` part, if any, has already left the tick set.
    std::erase(created_, widget);
}

void WidgetFactory::releaseWidgets()
{
    // Without this, a widget destroyed later would call forgetWidget on a factory that may be
    // gone.
    for (Widget* widget : created_)
        widget->factory_ = nullptr;
    created_.clear();
    tickSet_.clear();
}

} // namespace velmora
