#include "ui/widgets/widget_types.h"

namespace velmora
{

WidgetCreatorMap makeWidgetCreators()
{
    WidgetCreatorMap creators;
    // Each widget type enters its creator here, under its id in `widgettype`, as
    // `creators.emplace(widgettype::kX, [] { return std::make_unique<X>(); });`.
    return creators;
}

} // namespace velmora
