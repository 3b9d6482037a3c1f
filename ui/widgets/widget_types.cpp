/*
 * Builds the table that turns a layout's numeric widget type id into a new widget object. Each
 * entry pairs an id with a lambda that default-constructs one widget class, so no widget exists
 * until a creator is called. The processor interfaces are not available in those constructors; the
 * mix-ins receive them afterwards.
 */
#include "ui/widgets/widget_types.h"

#include "ui/widgets/command_button.h"
#include "ui/widgets/image_panel.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/meters.h"
#include "ui/widgets/vex_button.h"
#include "ui/widgets/vex_rotary.h"

namespace velmora
{

WidgetCreatorMap makeWidgetCreators()
{
    // The lambdas capture nothing, so the map stays valid after this function returns, and each
    // call of a creator hands its caller sole ownership of a fresh widget.
    WidgetCreatorMap creators;
    // Each widget type enters its creator here, under its id in `widgettype`, as
    // `creators.emplace(widgettype::kX, [] { return std::make_unique<X>(); });`.
    creators.emplace(widgettype::kBlockColourWidget,
                     [] { return std::make_unique<BlockColourWidget>(); });
    creators.emplace(widgettype::kRotary, [] { return std::make_unique<VEXRotary>(); });
    creators.emplace(widgettype::kButton, [] { return std::make_unique<VEXButton>(); });
    creators.emplace(widgettype::kCommandButton, [] { return std::make_unique<CommandButton>(); });
    creators.emplace(widgettype::kBigLabel, [] { return std::make_unique<BigLabel>(); });
    creators.emplace(widgettype::kCpuMeter, [] { return std::make_unique<CPUMeterWidget>(); });
    creators.emplace(widgettype::kVuMeter, [] { return std::make_unique<VEXVUMeter>(); });
    creators.emplace(widgettype::kPolyMeter, [] { return std::make_unique<PolyMeterWidget>(); });
    creators.emplace(widgettype::kPartsetOpen, [] { return std::make_unique<PartsetOpen>(); });
    creators.emplace(widgettype::kPartsetSave, [] { return std::make_unique<PartsetSave>(); });
    creators.emplace(widgettype::kUndoRedoButton,
                     [] { return std::make_unique<UndoRedoButton>(); });
    creators.emplace(widgettype::kMetroTextLabel,
                     [] { return std::make_unique<MetroTextLabel>(); });
    // The ids jump from 15 to 24 here: a layout that names type 20, for example, finds no creator
    // and gets no widget.
    creators.emplace(widgettype::kImagePanel, [] { return std::make_unique<ImagePanel>(); });
    creators.emplace(widgettype::kScaledImagePanel,
                     [] { return std::make_unique<ScaledImagePanel>(); });
    creators.emplace(widgettype::kSvgButton, [] { return std::make_unique<SVGButton>(); });
    creators.emplace(widgettype::kMidiIndicator, [] { return std::make_unique<MidiIndicator>(); });
    // Every call builds a separate map, so changing one result leaves the others untouched.
    return creators;
}

} // namespace velmora
