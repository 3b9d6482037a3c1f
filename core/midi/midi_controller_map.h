#pragma once

#include "core/midi/midi_control_id.h"
#include "core/midi/modulation_target_key.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace velmora
{

/// The bindings of MIDI controllers to parameters, and their application on the audio thread.
///
/// One controller may drive several parameters; a parameter follows at most one controller.
/// Bindings never carry a channel: they are stored and matched with channel 1, and the caller
/// hands every controller message in as {controller number, 1}.
///
/// Threads. The configuration (both tables) belongs to the message thread, which edits it and
/// then publishes an immutable copy of what the audio thread needs (the target and the
/// parameter table as a sorted array). The audio thread reads only published copies, never
/// waits, locks or allocates. Ownership of every copy stays with the message thread; the audio
/// thread holds plain handles:
///
/// - a mailbox, one atomic pointer, carries the newest copy to the audio thread. Publishing
///   swaps its copy in; when the swap returns an older copy, the audio thread never took that
///   one and the message thread frees it at once;
/// - the audio thread swaps the mailbox empty, and the copy it used until then goes onto a
///   return ring (fixed, single producer, single consumer). Only there does the message
///   thread find copies that the audio thread has finished with, and it frees them at its next
///   publish.
///
/// So the message thread frees only copies that the audio thread never saw or has given back,
/// and the audio thread touches only its current copy and the one it takes from the mailbox.
/// Between two drains of the ring the audio thread can take at most two copies (the one in the
/// mailbox at the drain, and the next publish's), so the ring never fills; should it ever be
/// full, the audio thread keeps its current copy and takes the newer one next time, after the
/// message thread has drained the ring.
///
/// The destructor frees every copy: destroy the map only once no audio thread calls it.
class MidiControllerMap : public juce::ChangeBroadcaster
{
public:
    /// Receives (parameter index, sample offset, normalised value) on the audio thread.
    using Target = std::function<void(int, int, float)>;
    /// Parameter index -> controller.
    using ParameterTable = std::map<std::int32_t, MidiControlId>;
    using TargetTable = std::map<ModulationTargetKey, MidiControlId>;

    /// Empty tables, published once.
    MidiControllerMap();
    ~MidiControllerMap() override;

    MidiControllerMap(const MidiControllerMap&) = delete;
    MidiControllerMap& operator=(const MidiControllerMap&) = delete;

    /// Message thread. Published with the table, so it may change while audio runs; an empty
    /// target makes `applyController` change nothing.
    void setTarget(Target target);

    /// Audio thread only (the single consumer). Takes the newest published copy, then calls the
    /// target for every parameter bound to `key`, in index order, with (index, sampleOffset,
    /// value). No lock, no allocation, no notification.
    void applyController(int sampleOffset, const MidiControlId& key, float value) noexcept;

    /// Message thread; read the editable configuration.
    MidiControlId getControllerForParameter(int index) const;
    MidiControlId getControllerForTarget(const ModulationTargetKey& target) const;
    const ParameterTable& getParameterTable() const noexcept { return parameters_; }

    /// Message thread. Each edits the configuration and publishes it. Binding {-1, 1} removes.
    void assign(MidiControlId key, int index);
    void removeParameter(int index);
    void assignTarget(MidiControlId key, const ModulationTargetKey& target);
    void removeTarget(const ModulationTargetKey& target);
    /// Replaces the parameter table.
    void install(ParameterTable table);
    /// Publishes the configuration unchanged (and sends a change message).
    void republish();

    /// Message thread. Reads the key name + "_CC" of every name (the names by parameter index)
    /// through `settings::getControllerBinding`, installs the table it gives and returns it: a
    /// value that names no controller 0..127 leaves the parameter unbound, as a missing key
    /// does. Null settings give an empty table.
    ParameterTable loadFromSettings(juce::PropertySet* settings, const juce::StringArray& names);

    /// Message thread. Writes the bindings that changed since they were loaded or last saved,
    /// so that keys which another instance wrote meanwhile survive: a bound parameter's key gets
    /// its controller number as decimal text, an unbound one's key is removed. Does nothing
    /// with null settings.
    void saveToSettings(const juce::StringArray& names, juce::PropertySet* settings);

private:
    using Binding = std::pair<std::int32_t, MidiControlId>;

    /// What the audio thread reads: never changed once published.
    struct Published
    {
        Target target;
        std::vector<Binding> bindings; ///< sorted by index
    };

    static constexpr std::uint32_t kReturnCapacity = 4;

    void publish(bool notify);
    /// Frees a copy that the audio thread never took or has given back.
    void discard(const Published* copy);
    void takeNewest() noexcept;

    // Message thread.
    ParameterTable parameters_;
    TargetTable targets_;
    Target target_;
    /// The table as the settings held it after the last load or save.
    ParameterTable stored_;
    /// Every copy not yet freed: the audio thread's current one, the mailbox's, the returned.
    std::vector<std::unique_ptr<const Published>> copies_;

    /// Written by both threads with exchanges.
    std::atomic<const Published*> mailbox_{nullptr};
    static_assert(std::atomic<const Published*>::is_always_lock_free);

    /// The return ring. The audio thread writes a slot and then advances `returned_`
    /// (release); the message thread reads up to it (acquire), frees, and advances `freed_`
    /// (release), which the audio thread reads (acquire) to find room.
    std::array<const Published*, kReturnCapacity> returnSlots_{};
    alignas(64) std::atomic<std::uint32_t> returned_{0};
    alignas(64) std::atomic<std::uint32_t> freed_{0};

    /// Audio thread only.
    const Published* current_ = nullptr;
};

} // namespace velmora
