/*
 * Keeps the editable controller bindings on the message thread and hands the audio thread
 * immutable snapshots of them. Edits change the tables and then call publish, which swaps a new
 * copy into the mailbox and frees copies that have come back. applyController picks up the newest
 * copy before it calls the target. Loading and saving go through a second table that remembers
 * what the settings held, so a save touches just the differences.
 */
#include "core/midi/midi_controller_map.h"

#include "core/settings/settings.h"

#include <optional>

namespace velmora
{

namespace
{
constexpr MidiControlId kUnbound{};

MidiControlId bindingIn(const MidiControllerMap::ParameterTable& table, int index)
{
    const auto found = table.find(index);
    return found != table.end() ? found->second : kUnbound;
}
} // namespace

MidiControllerMap::MidiControllerMap()
{
    publish(false);
}

MidiControllerMap::~MidiControllerMap() = default;

void MidiControllerMap::setTarget(Target target)
{
    target_ = std::move(target);
    // The bindings are unchanged, so listeners get no change message.
    publish(false);
}

void MidiControllerMap::takeNewest() noexcept
{
    // Take nothing while the return ring is full, so that the current copy always has a place
    // to go back to.
    const auto returned = returned_.load(std::memory_order_relaxed);
    // The counters run freely and are compared by unsigned difference, which stays right when they
    // wrap. With returned 5 and freed 1 the difference is 4, so the ring is full.
    if (returned - freed_.load(std::memory_order_acquire) >= kReturnCapacity)
        return;
    const Published* newest = mailbox_.exchange(nullptr, std::memory_order_acq_rel);
    if (newest == nullptr)
        return;
    if (current_ != nullptr)
    {
        // The slot must be filled before the release store below; otherwise the message thread
        // could read a stale pointer from it.
        returnSlots_[returned % kReturnCapacity] = current_;
        returned_.store(returned + 1, std::memory_order_release);
    }
    current_ = newest;
}

void MidiControllerMap::applyController(int sampleOffset, const MidiControlId& key,
                                        float value) noexcept
{
    takeNewest();
    if (current_ == nullptr || !current_->target)
        return;
    // The whole array is scanned, since it is sorted by parameter and one controller may appear
    // several times.
    for (const auto& [index, controller] : current_->bindings)
        if (controller == key)
            current_->target(index, sampleOffset, value);
}

MidiControlId MidiControllerMap::getControllerForParameter(int index) const
{
    return bindingIn(parameters_, index);
}

MidiControlId MidiControllerMap::getControllerForTarget(const ModulationTargetKey& target) const
{
    const auto found = targets_.find(target);
    return found != targets_.end() ? found->second : kUnbound;
}

void MidiControllerMap::assign(MidiControlId key, int index)
{
    // Erasing first matters because emplace leaves an existing entry untouched, which would keep
    // the old controller.
    parameters_.erase(index);
    if (key != kUnbound)
        parameters_.emplace(index, key);
    publish(true);
}

void MidiControllerMap::removeParameter(int index)
{
    parameters_.erase(index);
    publish(true);
}

void MidiControllerMap::assignTarget(MidiControlId key, const ModulationTargetKey& target)
{
    targets_.erase(target);
    if (key != kUnbound)
        targets_.emplace(target, key);
    // Published copies hold no target bindings, so what this brings about for listeners is the
    // change message.
    publish(true);
}

void MidiControllerMap::removeTarget(const ModulationTargetKey& target)
{
    targets_.erase(target);
    publish(true);
}

void MidiControllerMap::install(ParameterTable table)
{
    parameters_ = std::move(table);
    publish(true);
}

void MidiControllerMap::republish()
{
    publish(true);
}

void MidiControllerMap::publish(bool notify)
{
    auto copy = std::make_unique<Published>();
    // Each copy has its own target, so a callable replaced by setTarget lives on in the copy the
    // audio thread still uses.
    copy->target = target_;
    // The map iterates in index order, which gives the sorted array. Entries without a controller,
    // which install can bring in, are left out.
    for (const auto& binding : parameters_)
        if (binding.second.id != MidiControlId::kNone)
            copy->bindings.emplace_back(binding);
    const Published* handle = copy.get();
    // Ownership is recorded before the handle reaches the mailbox, so the message thread can find
    // and free the copy later.
    copies_.push_back(std::move(copy));

    // A copy that comes back out of the mailbox was never taken by the audio thread.
    if (const Published* untaken = mailbox_.exchange(handle, std::memory_order_acq_rel))
        discard(untaken);

    const auto returned = returned_.load(std::memory_order_acquire);
    // Frees the slots between the two counters: with freed 2 and returned 4, slots 2 and 3. Each
    // slot is released after its copy is gone, so the audio thread can then reuse it.
    for (auto freed = freed_.load(std::memory_order_relaxed); freed != returned; ++freed)
    {
        discard(returnSlots_[freed % kReturnCapacity]);
        freed_.store(freed + 1, std::memory_order_release);
    }

    if (notify)
        sendChangeMessage();
}

void MidiControllerMap::discard(const Published* copy)
{
    std::erase_if(copies_, [copy](const auto& owned) { return owned.get() == copy; });
}

MidiControllerMap::ParameterTable
MidiControllerMap::loadFromSettings(juce::PropertySet* settings, const juce::StringArray& names)
{
    ParameterTable table;
    if (settings != nullptr)
    {
        for (int i = 0; i < names.size(); ++i)
        {
            // The position in `names` becomes the parameter index, so the same order must be used
            // when saving.
            if (const auto controller = settings::getControllerBinding(settings, names[i]))
                table.emplace(i, MidiControlId{*controller, 1});
        }
    }
    stored_ = table;
    install(table);
    return table;
}

void MidiControllerMap::saveToSettings(const juce::StringArray& names, juce::PropertySet* settings)
{
    if (settings == nullptr)
        return;
    for (int i = 0; i < names.size(); ++i)
    {
        const auto binding = getControllerForParameter(i);
        // Unbound on both sides counts as equal, so a parameter that was never bound does not
        // touch its key.
        if (binding == bindingIn(stored_, i))
            continue;
        // If parameter 3 was loaded with controller 74 and has since been unbound, nullopt is
        // passed for its key; if it moved to 75, 75 is passed.
        settings::setControllerBinding(
            settings, names[i],
            binding.id == MidiControlId::kNone ? std::nullopt : std::optional<int>(binding.id));
    }
    // Makes the saved state the new baseline, so a second save without edits writes nothing.
    stored_ = parameters_;
}

} // namespace velmora
