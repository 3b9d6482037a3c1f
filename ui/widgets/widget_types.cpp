#include "ui/widgets/widget_types.h"

#include "ui/widgets/vex_rotary.h"

namespace velmora
{

WidgetCreatorMap makeWidgetCreators()
{
    WidgetCreatorMap creators;
    // Each widget type enters its creator here, under its id in `widgettype`, as
    // `creators.emplace(widgettype::kX, [] { return std::make_unique<X>(); });`.
    creators.emplace(widgettype::kRotary, [] { return std::make_unique<VEXRotary>(); });
    return creators;
}

} // namespace velmora
