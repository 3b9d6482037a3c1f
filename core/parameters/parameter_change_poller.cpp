/*
 * Compares the source's current values with cached copies and passes on only the differences. The
 * constructor takes the first snapshot; poll then walks the exposed range by value and hands the
 * internal range to pollInternal, which compares version counters instead of objects. Both update
 * the cache before calling the listener, so a poll started from inside the call does not report
 * the same change again.
 */
#include "core/parameters/parameter_change_poller.h"

#include "core/interfaces/get_parameter_value.h"
#include "core/interfaces/parameter_change_listener.h"
#include "core/parameters/internal_parameter.h"
#include "core/parameters/numeric.h"

#include <algorithm>

namespace velmora
{

ParameterChangePoller::ParameterChangePoller(ParameterChangeListener& listener,
                                             const GetParameterValue& source)
    : listener_(listener), source_(source), exposedCount_(std::max(0, source.getNumParameters())),
      internalCount_(std::max(0, source.getNumInternalParameters()))
{
    values_.reserve(static_cast<size_t>(exposedCount_));
    // A negative count was clamped to 0, which leaves this cache empty and the loop idle.
    for (int index = 0; index < exposedCount_; ++index)
        values_.push_back(source_.getValue(index));
    versions_.reserve(static_cast<size_t>(internalCount_));
    for (int index = exposedCount_; index < exposedCount_ + internalCount_; ++index)
        versions_.push_back(source_.getObjectValueVersion(index));
}

bool ParameterChangePoller::poll()
{
    bool changed = false;
    for (int index = 0; index < exposedCount_; ++index)
    {
        const float value = source_.getValue(index);
        auto& cached = values_[static_cast<size_t>(index)];
        // The cache moves only on a report, so small drifts add up: from 0, steps of 4e-7 are
        // reported at the third one, 1.2e-6 away.
        if (!floatsEqual(value, cached))
        {
            cached = value;
            listener_.exposedParameterChanged(index, value);
            changed = true;
        }
    }
    // pollInternal stands left of the ||, otherwise the first change would short-circuit the rest.
    for (int index = exposedCount_; index < exposedCount_ + internalCount_; ++index)
        changed = pollInternal(index) || changed;
    return changed;
}

bool ParameterChangePoller::pollInternal(int index)
{
    // With 3 exposed and 2 internal parameters, indices 3 and 4 pass and use versions_[0] and
    // versions_[1].
    if (index < exposedCount_ || index >= exposedCount_ + internalCount_)
        return false;
    const int version = source_.getObjectValueVersion(index);
    auto& cached = versions_[static_cast<size_t>(index - exposedCount_)];
    if (version == cached)
        return false;
    cached = version;
    // Held for the call, so that a replacement meanwhile cannot free it.
    const auto value = source_.getCurrentObjectValue(index);
    listener_.internalParameterChanged(index, value.get());
    return true;
}

} // namespace velmora
