#pragma once

#include "core/parameters/display_option.h"
#include "core/parameters/internal_parameter.h"
#include "core/parameters/scaling.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace velmora
{

/// The objects of an internal parameter: its default, its current value and a counter of
/// replacements.
struct ObjectValueHolder
{
    explicit ObjectValueHolder(const InternalParameter& prototype)
        : defaultValue(prototype.clone()), currentValue(prototype.clone())
    {
    }

    const std::unique_ptr<const InternalParameter> defaultValue;
    // Replaced on the message thread; read by the editor and by host state calls on their own
    // threads, which keep the object they read alive.
    std::atomic<std::shared_ptr<const InternalParameter>> currentValue;
    // Starts at 1, incremented on every replacement of the current value; read by the poller.
    std::atomic<std::int32_t> version{1};
};

/// Everything the store keeps about one parameter. The fields that change while the plug-in
/// runs, and are read on other threads, are atomic; the rest are written while the parameters
/// are declared, before any other thread reads them.
struct ParameterRecord
{
    juce::String name;
    juce::String secondName;
    // Set by link and unlink on the message thread, read by setValue on any thread.
    std::atomic<bool> linked{false};
    std::int32_t linkGroup = 0;
    /// 1 marks a meta parameter; preset loading applies parameters in passes by this number.
    std::int32_t kind = 0;
    // Written by setValue on the audio, message and host threads; read by every reader.
    std::atomic<bool> valueSet{false};
    std::atomic<float> value{0.0f};
    // Written at declaration and by resendValue on the message thread; read by setValue.
    std::atomic<ScalingKind> engineKind{ScalingKind::null};
    std::atomic<float> engineMin{0.0f};
    std::atomic<float> engineMax{1.0f};
    DisplayOption displayOption = DisplayOption::numberAndUnit;
    juce::String unitLabel;
    ScalingKind displayKind = ScalingKind::null;
    float displayMin = 0.0f;
    float displayMax = 1.0f;
    std::int32_t decimals = 2;
    float defaultValue = 0.0f;
    /// Only for internal parameters that were given a prototype.
    std::unique_ptr<ObjectValueHolder> objectValue;
    /// Characters ignored when a typed text is matched against step texts.
    juce::String description;

    static_assert(std::atomic<float>::is_always_lock_free);
    static_assert(std::atomic<ScalingKind>::is_always_lock_free);
};

} // namespace velmora
