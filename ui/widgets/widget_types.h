#pragma once

#include "ui/widgets/widget_factory.h"

namespace velmora
{

/// The widget type ids that the editor's layout names. Ids 7, 8, 10, 11 and 16 to 23 are
/// unused.
namespace widgettype
{
inline constexpr int kBlockColourWidget = 0;
inline constexpr int kRotary = 1;
inline constexpr int kButton = 2;
inline constexpr int kCommandButton = 3;
inline constexpr int kBigLabel = 4;
inline constexpr int kCpuMeter = 5;
inline constexpr int kVuMeter = 6;
inline constexpr int kPolyMeter = 9;
inline constexpr int kPartsetOpen = 12;
inline constexpr int kPartsetSave = 13;
inline constexpr int kUndoRedoButton = 14;
inline constexpr int kMetroTextLabel = 15;
inline constexpr int kImagePanel = 24;
inline constexpr int kScaledImagePanel = 25;
inline constexpr int kSvgButton = 26;
inline constexpr int kMidiIndicator = 27;
} // namespace widgettype

/// The creators of every widget type the kit has, by the ids above, for
/// `WidgetFactory::setContext`. A type id without a creator makes no widget.
WidgetCreatorMap makeWidgetCreators();

} // namespace velmora
