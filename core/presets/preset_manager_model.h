#pragma once

#include "base/broadcasters/broadcaster.h"
#include "core/presets/midi_program_table.h"
#include "core/presets/preset_attributes.h"
#include "core/presets/program_document.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <functional>
#include <memory>
#include <mutex>

namespace velmora
{

class AlertSink;
class CachedXmlDocument;
class ModifiedFlag;
class ParameterChanger;
class ParameterManager;
class PresetExtensionList;
class PresetFileWriter;
class UndoHistory;
struct PartsetInfo;

namespace filesystem
{
class FileSystem;
}

/// What a program load did: the one answer to whether it changed anything. Only a load that
/// applied a program starts the engine afresh and empties the undo history.
enum class LoadResult
{
    /// Nothing was loaded: no readable document, or one refused (with its warning). The
    /// program is as it was.
    failed,
    /// The program already was this one, unmodified: nothing was suspended or changed, though
    /// a list the document carries may have been read into the MIDI program table.
    unchanged,
    /// A program was applied.
    applied
};

/// The processor's model of the current program and of the library around it: it loads
/// programs by id or from text, writes the current one, keeps the loaded program's text and the
/// A/B snapshot, the MIDI program change table with its programs read ahead, and the bank that
/// the host's state delivered. Listeners hear of every program load and reset, always on the
/// message thread: a load on another thread (a host restoring its state) tells them later.
///
/// Message thread (the MIDI program changes reach it there through the loader thread), or the
/// host's thread for its state. One lock serialises every load, write and table change;
/// parameters are set through the parameter changer.
class PresetManagerModel : public Broadcaster
{
public:
    static constexpr int kBroadcasterId = 1;

    /// None is owned; all outlive the model.
    struct Services
    {
        juce::PropertySet* settings; ///< may be null
        ModifiedFlag& modified;
        ParameterManager& parameters;
        ParameterChanger& changer;
        UndoHistory& undo;
        const filesystem::FileSystem& fileSystem;
        const PresetFileWriter& reader;
        const CachedXmlDocument& factoryBank;
        PresetExtensionList& extensions;
        int formatVersion = 1;
        AlertSink* alerts = nullptr; ///< null shows nothing
        /// The process object's upgrade of an older document; empty accepts every one.
        std::function<bool(juce::XmlElement&)> upgradePreset;
    };

    explicit PresetManagerModel(Services services);
    ~PresetManagerModel() override;

    PresetAttributes& getPresetAttributes() noexcept { return attributes_; }
    MidiProgramTable getMidiProgramTable() const;
    /// Whether some entry of the table names a preset, as of the last refresh.
    bool isMidiProgramChangeEnabled() const noexcept { return midiActive_.load(); }

    juce::String getHostBankText() const;
    void setHostBankText(const juce::String& text);
    juce::String getCompareSnapshot() const;
    void setCompareSnapshot(const juce::String& text);
    void clearCompareSnapshot();
    juce::String getLoadedProgramXml() const;
    void setLoadedProgramXml(const juce::String& text);

    /// The document text an id names; empty when it names nothing readable.
    juce::String getPresetXmlText(const juce::String& id) const;
    /// Parses, validates and applies a program text under `id`. The validator and a program
    /// that cannot be applied show their warnings; failed then, with nothing changed. A text
    /// that holds the current program changes nothing but the id (and the table, as `midiList`
    /// says). `beforeChange` runs once before the program changes.
    LoadResult loadPresetXml(const juce::String& text, const juce::String& id, bool storeAsLoaded,
                             bool clearCompare, MidiListUse midiList,
                             const BeforeChange& beforeChange = {});
    /// Unchanged, reading nothing, when `id` is the current, unmodified program; failed when the
    /// id names nothing readable. With `readMidiList` the preset's own list, when it carries
    /// one, replaces the table.
    LoadResult loadPresetById(const juce::String& id, bool readMidiList,
                              const BeforeChange& beforeChange = {});
    /// The program that the table assigns to a MIDI program number, its list left unread;
    /// failed, with nothing changed, outside 0..127 or for an entry without a readable program.
    LoadResult loadProgramForMidi(int program, const BeforeChange& beforeChange = {});
    /// A fresh program: every parameter at its default, attributes reset.
    void resetToDefault();
    /// A/B: from the edited state to the loaded program and back.
    void toggleCompare();
    /// Applies a partset as one undo step; false when the id names no partset document.
    bool loadPartset(const PartsetInfo& partset, const juce::String& id,
                     const juce::String& factoryPartsetsText);
    /// The partset document that an id names: a user partset file, or a child of the factory
    /// partsets text.
    juce::String getPartsetText(const juce::String& id,
                                const juce::String& factoryPartsetsText) const;

    /// The table is the user's: it changes only through this (the MIDI program change list
    /// editor's OK), through a load that reads the list a document carries, and through a
    /// reset.
    void setMidiProgramTable(const MidiProgramTable& table);
    /// Reads the list that the preset `id` carries into the table; false, with the table as it
    /// was, when it carries none (or names nothing readable).
    bool readOwnMidiList(const juce::String& id);

    std::unique_ptr<juce::XmlElement> writeProgramXml(bool withMidiList) const;
    juce::String getProgramXmlText(bool withMidiList) const;
    juce::String writePartset(const PartsetInfo& partset, const juce::String& name) const;

private:
    juce::String authorFromSettings() const;
    /// Re-reads the programs of the changed entries (all, when `changed` is all set) and drops
    /// those of emptied ones. Under the lock.
    void refreshMidiCache(MidiProgramTable::Changes changed);
    void applyMidiReading(const std::optional<MidiListReading>& reading);
    juce::String currentProgramText() const;
    /// Broadcasts now on the message thread, else from the message thread later unless the
    /// model is gone by then.
    void announce();

    /// What an announcement posted to the message thread may still reach; cleared first at
    /// destruction.
    struct Lifeline
    {
        std::mutex lock;
        PresetManagerModel* model = nullptr;
    };

    std::shared_ptr<Lifeline> lifeline_ = std::make_shared<Lifeline>();
    Services s_;
    mutable juce::CriticalSection lock_;
    PresetAttributes attributes_;
    ProgramDocuments documents_;
    juce::String loadedProgramText_;
    juce::String compareSnapshot_;
    juce::String hostBankText_;
    MidiProgramTable midiTable_;
    std::array<std::unique_ptr<juce::XmlElement>, MidiProgramTable::kSize> midiCache_;
    /// Read by the audio thread for every block.
    std::atomic<bool> midiActive_{false};
};

} // namespace velmora
