#include "ui/widgets/widget_types.h"

#include "ui/widgets/meters.h"
#include "ui/widgets/vex_rotary.h"

namespace velmora
{

WidgetCreatorMap makeWidgetCreators()
{
    WidgetCreatorMap creators;
    // Each widget type enters its creator here, under its id in `widgettype`, as
    // `creators.emplace(widgettype::kX, [] { return std::make_unique<X>(); });`.
    creators.emplace(widgettype::kRotary, [] { return std::make_unique<VEXRotary>(); });
    creators.emplace(widgettype::kCpuMeter, [] { return std::make_unique<CPUMeterWidget>(); });
    creators.emplace(widgettype::kVuMeter, [] { return std::make_unique<VEXVUMeter>(); });
    creators.emplace(widgettype::kPolyMeter, [] { return std::make_unique<PolyMeterWidget>(); });
    creators.emplace(widgettype::kMidiIndicator, [] { return std::make_unique<MidiIndicator>(); });
    return creators;
}

} // namespace velmora
