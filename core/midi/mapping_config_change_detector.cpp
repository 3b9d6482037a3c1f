/*
 * Detects changed bindings by comparing the source with a remembered snapshot. The constructor
 * fills the snapshot and poll compares and updates it, so a binding that changes and reverts
 * between two polls goes unreported.
 */
#include "core/midi/mapping_config_change_detector.h"

#include "core/midi/midi_control_config.h"

#include <algorithm>

namespace velmora
{

MappingConfigChangeDetector::MappingConfigChangeDetector(
    int count, const MidiControlConfig& source,
    std::shared_ptr<midi::MappingConfigChangeHandler> handler)
    : source_(source), handler_(std::move(handler))
{
    // A negative count would become a huge size_t, so it is clamped to 0.
    cached_.reserve(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        cached_.push_back(source_.getControllerForParameter(i));
}

void MappingConfigChangeDetector::poll()
{
    for (std::size_t i = 0; i < cached_.size(); ++i)
    {
        const auto now = source_.getControllerForParameter(static_cast<int>(i));
        if (now == cached_[i])
            continue;
        // Stored before the handler runs, so a poll from inside the handler does not report the
        // same change again. It is stored without a handler too.
        cached_[i] = now;
        if (handler_ != nullptr)
            handler_->mappingChanged(static_cast<int>(i));
    }
}

} // namespace velmora
