/*
 * Turns program text into the current program and back, and keeps in step what depends on it: the
 * loaded text, the A/B snapshot and the programs cached for MIDI. A load parses and validates the
 * text, hands the document to documents_, then announces the new program, or merely takes over the
 * id when the program was already the same. loadPresetById and toggleCompare settle the modified
 * flag after loadPresetXml returns. Methods that hold lock_ call one another, which works because
 * juce::CriticalSection is re-entrant.
 */
#include "core/presets/preset_manager_model.h"

#include "base/xml/xml_text.h"
#include "core/interfaces/alert_sink.h"
#include "core/library/file_system.h"
#include "core/library/preset_file_writer.h"
#include "core/library/preset_id.h"
#include "core/library/preset_text.h"
#include "core/presets/cached_xml_document.h"
#include "core/presets/modified_flag.h"
#include "core/presets/partset_registry.h"
#include "core/presets/preset_extension_list.h"
#include "core/settings/settings.h"
#include "core/undo/undo_history.h"

#include <juce_events/juce_events.h>

namespace velmora
{

namespace
{

constexpr const char* kUnusableProgram = "Velmora preset could not be loaded because the preset "
                                         "file does not appear to contain valid preset data.";

/// The A/B comparison's two moves of the undo history.
constexpr int kRewindToLoaded = 0;
constexpr int kReturnToEdited = 1;

} // namespace

// The member order matters: s_ must be built first, because authorFromSettings() reads it and
// `services` has been moved from, and attributes_ must exist before documents_, which is handed
// it.
PresetManagerModel::PresetManagerModel(Services services)
    : Broadcaster(kBroadcasterId), s_(std::move(services)), attributes_(authorFromSettings()),
      documents_(ProgramDocuments::Services{s_.parameters, s_.changer, attributes_, s_.extensions,
                                            s_.modified, s_.formatVersion, s_.alerts,
                                            s_.upgradePreset})
{
    lifeline_->model = this;
}

PresetManagerModel::~PresetManagerModel()
{
    // Waits for a posted broadcast that is already running; one that runs later finds the null
    // pointer and does nothing.
    const std::lock_guard hold(lifeline_->lock);
    lifeline_->model = nullptr;
}

void PresetManagerModel::announce()
{
    // The listeners (the editor) belong to the message thread.
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    // Without a message manager there is no queue to post to, so the broadcast happens at once on
    // the calling thread.
    if (messages == nullptr || messages->isThisTheMessageThread())
    {
        broadcast();
        return;
    }
    // The callback captures the shared lifeline instead of `this`, so the lock and the pointer
    // still exist if the model is destroyed before the message arrives. Holding the lock during
    // the broadcast keeps the model alive that long. A listener called from here must not destroy
    // the model, since the destructor takes the same non-recursive mutex.
    juce::MessageManager::callAsync(
        [lifeline = lifeline_]
        {
            const std::lock_guard hold(lifeline->lock);
            if (lifeline->model != nullptr)
                lifeline->model->broadcast();
        });
}

juce::String PresetManagerModel::authorFromSettings() const
{
    return settings::getAuthor(s_.settings);
}

MidiProgramTable PresetManagerModel::getMidiProgramTable() const
{
    const juce::ScopedLock hold(lock_);
    return midiTable_;
}

juce::String PresetManagerModel::getHostBankText() const
{
    const juce::ScopedLock hold(lock_);
    return hostBankText_;
}

void PresetManagerModel::setHostBankText(const juce::String& text)
{
    const juce::ScopedLock hold(lock_);
    hostBankText_ = text;
}

juce::String PresetManagerModel::getCompareSnapshot() const
{
    const juce::ScopedLock hold(lock_);
    return compareSnapshot_;
}

void PresetManagerModel::setCompareSnapshot(const juce::String& text)
{
    const juce::ScopedLock hold(lock_);
    compareSnapshot_ = text;
}

void PresetManagerModel::clearCompareSnapshot()
{
    setCompareSnapshot({});
}

juce::String PresetManagerModel::getLoadedProgramXml() const
{
    const juce::ScopedLock hold(lock_);
    return loadedProgramText_;
}

void PresetManagerModel::setLoadedProgramXml(const juce::String& text)
{
    const juce::ScopedLock hold(lock_);
    loadedProgramText_ = text;
}

juce::String PresetManagerModel::getPresetXmlText(const juce::String& id) const
{
    // The lock covers hostBankText_, which another thread may replace during the lookup.
    const juce::ScopedLock hold(lock_);
    return readPresetText(id, s_.fileSystem, s_.reader, s_.factoryBank.get(), hostBankText_);
}

juce::String PresetManagerModel::currentProgramText() const
{
    const auto document = documents_.writeProgram();
    return document != nullptr ? toDocumentText(*document) : juce::String();
}

LoadResult PresetManagerModel::loadPresetXml(const juce::String& text, const juce::String& id,
                                             bool storeAsLoaded, bool clearCompare,
                                             MidiListUse midiList, const BeforeChange& beforeChange)
{
    const juce::ScopedLock hold(lock_);
    auto document = parseXml(text);
    if (document == nullptr || !documents_.validate(*document))
        return LoadResult::failed;
    const ProgramApplication applied =
        documents_.applyProgram(*document, id, midiTable_, midiList, beforeChange);
    if (!applied.succeeded())
    {
        if (s_.alerts != nullptr)
            s_.alerts->showWarning(kUnusableProgram);
        return LoadResult::failed;
    }
    // A list may have been read even when the program turned out unchanged, so the cache is
    // refreshed before the two outcomes part.
    applyMidiReading(applied.midiList);
    const bool changed = applied.outcome == ProgramApplication::Outcome::applied;
    if (changed)
        announce();
    else
        // The same program under another id (two identical presets): it is that one now, so
        // that previous and next move on from it.
        attributes_.setPresetId(id);
    if (clearCompare)
        compareSnapshot_.clear();
    // Written from the current state instead of copied from `text`, and only once the id has been
    // settled above.
    if (storeAsLoaded)
        loadedProgramText_ = currentProgramText();
    return changed ? LoadResult::applied : LoadResult::unchanged;
}

LoadResult PresetManagerModel::loadPresetById(const juce::String& id, bool readMidiList,
                                              const BeforeChange& beforeChange)
{
    const juce::ScopedLock hold(lock_);
    // The same id with edits on it gets past this test and is loaded again, which replaces the
    // edits with the stored program.
    if (id == attributes_.getPresetId() && !s_.modified.isSet())
        return LoadResult::unchanged;
    const juce::String text = getPresetXmlText(id);
    if (text.isEmpty())
        return LoadResult::failed;
    const LoadResult result = loadPresetXml(
        text, id, true, true, readMidiList ? MidiListUse::readIfPresent : MidiListUse::ignore,
        beforeChange);
    // A failed load leaves the edited program in place, so its modified flag has to stay as well.
    if (result != LoadResult::failed)
        s_.modified.clear();
    return result;
}

// Applies the document that refreshMidiCache parsed and validated beforehand, so no preset is read
// or parsed here. An entry whose preset could not be read has a null slot and fails.
LoadResult PresetManagerModel::loadProgramForMidi(int program, const BeforeChange& beforeChange)
{
    const juce::ScopedLock hold(lock_);
    if (program < 0 || program >= MidiProgramTable::kSize)
        return LoadResult::failed;
    const auto& cached = midiCache_[static_cast<std::size_t>(program)];
    if (cached == nullptr)
        return LoadResult::failed;
    const juce::String id = midiTable_.get(program).id;
    const ProgramApplication applied =
        documents_.applyProgram(*cached, id, midiTable_, MidiListUse::ignore, beforeChange);
    if (!applied.succeeded())
        return LoadResult::failed;
    compareSnapshot_.clear();
    const bool changed = applied.outcome == ProgramApplication::Outcome::applied;
    if (changed)
        announce();
    else
        attributes_.setPresetId(id);
    s_.modified.clear();
    loadedProgramText_ = currentProgramText();
    return changed ? LoadResult::applied : LoadResult::unchanged;
}

void PresetManagerModel::resetToDefault()
{
    const juce::ScopedLock hold(lock_);
    s_.modified.clear();
    attributes_.reset(authorFromSettings());
    s_.extensions.resetAll();
    documents_.applyDefaults();
    loadedProgramText_ = currentProgramText();
    compareSnapshot_.clear();
    // A new program brings no list: the table empties.
    const MidiProgramTable before = midiTable_;
    // The comparison needs the old table, hence the copy. As every id is now empty, the refresh
    // drops every cached program and sets midiActive_ to false.
    midiTable_.clear();
    refreshMidiCache(midiTable_.changesFrom(before));
    // The steps since the first clear may have touched the flag; clearing it again lets listeners
    // find the fresh program unmodified.
    s_.modified.clear();
    announce();
}

// Example: program L is loaded and edited into E. The first call finds the flag set, stores E as
// the snapshot, loads L and clears the flag. The second finds the flag clear and a snapshot that
// differs from L, so it loads E, empties the snapshot and sets the flag, which sends a third call
// down the first path again. An unmodified program with no snapshot, or with one equal to it, is
// left alone.
void PresetManagerModel::toggleCompare()
{
    const juce::ScopedLock hold(lock_);
    const juce::String current = currentProgramText();
    const juce::String id = attributes_.getPresetId();
    if (s_.modified.isSet())
    {
        // From the edited state to the program as it was loaded.
        compareSnapshot_ = current;
        // clearCompare is false here, or the load would discard the snapshot taken just above.
        loadPresetXml(loadedProgramText_, id, true, false, MidiListUse::ignore);
        s_.modified.clear();
        s_.undo.rewindForCompare(kRewindToLoaded);
    }
    else if (compareSnapshot_.isNotEmpty() && compareSnapshot_ != current)
    {
        // loadPresetXml takes its text by reference and clears compareSnapshot_ itself, so it is
        // given a copy. storeAsLoaded is false to keep loadedProgramText_ at the loaded program,
        // the other side of the comparison.
        const juce::String edited = compareSnapshot_;
        loadPresetXml(edited, id, false, true, MidiListUse::ignore);
        compareSnapshot_.clear();
        s_.modified.set();
        s_.undo.rewindForCompare(kReturnToEdited);
    }
}

// A user id leads to a file, while a factory id picks a child of the passed text by its index. Any
// other id, or an empty factory text, gives an empty string.
juce::String PresetManagerModel::getPartsetText(const juce::String& id,
                                                const juce::String& factoryPartsetsText) const
{
    if (tags::userPartset(id))
        return s_.reader.readXmlText(s_.fileSystem.getFolderForId(id));
    if (tags::factoryPartset(id) && factoryPartsetsText.isNotEmpty())
        if (const auto document = parseXml(factoryPartsetsText))
            return bankChildText(*document, idIndex(id));
    return {};
}

bool PresetManagerModel::loadPartset(const PartsetInfo& partset, const juce::String& id,
                                     const juce::String& factoryPartsetsText)
{
    const juce::ScopedLock hold(lock_);
    const auto document = parseXml(getPartsetText(id, factoryPartsetsText));
    if (document == nullptr)
        return false;
    const auto changes = documents_.applyPartset(*document, partset);
    if (!changes)
        return false;
    // Exposed and internal parameter changes go into one step with their old and new values, so a
    // single undo takes back the whole partset.
    UndoStep step;
    for (const auto& change : changes->exposed)
        step.addExposedChange(change.index, change.oldValue, change.newValue);
    for (const auto& change : changes->internal)
        step.addInternalChange(change.index, change.oldValue, change.newValue);
    s_.undo.addStep(step, false);
    return true;
}

void PresetManagerModel::setMidiProgramTable(const MidiProgramTable& table)
{
    const juce::ScopedLock hold(lock_);
    // Must be computed before the assignment; afterwards the table would be compared with itself
    // and no entry would count as changed.
    const auto changed = table.changesFrom(midiTable_);
    midiTable_ = table;
    refreshMidiCache(changed);
}

// Leaves the current program alone: just the list element is taken from the preset's document and
// turned back into text for the reader. A list that is refused also returns false.
bool PresetManagerModel::readOwnMidiList(const juce::String& id)
{
    const juce::ScopedLock hold(lock_);
    const auto document = parseXml(getPresetXmlText(id));
    const auto* list =
        document != nullptr ? document->getChildByName("MIDIProgramChangeList") : nullptr;
    if (list == nullptr)
        return false;
    const MidiListReading reading = readMidiProgramChangeList(toDocumentText(*list), midiTable_);
    applyMidiReading(reading);
    return reading.outcome != MidiListReading::Outcome::refused;
}

void PresetManagerModel::applyMidiReading(const std::optional<MidiListReading>& reading)
{
    if (reading && reading->outcome != MidiListReading::Outcome::refused)
        refreshMidiCache(reading->changed);
}

// Visits every entry, not just the changed ones, because midiActive_ depends on the whole table.
// An entry with an id counts as active even if its preset cannot be read.
void PresetManagerModel::refreshMidiCache(MidiProgramTable::Changes changed)
{
    bool active = false;
    for (int p = 0; p < MidiProgramTable::kSize; ++p)
    {
        const auto index = static_cast<std::size_t>(p);
        const MidiProgramEntry entry = midiTable_.get(p);
        auto& cached = midiCache_[index];
        if (entry.id.isEmpty())
        {
            // An emptied entry loads nothing any more.
            cached.reset();
            continue;
        }
        active = true;
        // A cached program is kept if its entry is not flagged and its name still matches. An
        // empty slot never counts as current, so a preset that was unreadable last time is tried
        // again at each refresh.
        const bool current = cached != nullptr && !changed[index] &&
                             cached->getStringAttribute("Name") == entry.name;
        if (current)
            continue;
        cached = parseXml(getPresetXmlText(entry.id));
        if (cached != nullptr && !documents_.validate(*cached))
            cached.reset();
    }
    // Stored once after the loop, so the audio thread never sees a half-finished answer.
    midiActive_ = active;
}

std::unique_ptr<juce::XmlElement> PresetManagerModel::writeProgramXml(bool withMidiList) const
{
    const juce::ScopedLock hold(lock_);
    return withMidiList ? documents_.writeProgram(midiTable_) : documents_.writeProgram();
}

juce::String PresetManagerModel::getProgramXmlText(bool withMidiList) const
{
    // The lock is held just while the document is written; turning it into text works on a
    // document this call owns.
    const auto document = writeProgramXml(withMidiList);
    return document != nullptr ? toDocumentText(*document) : juce::String();
}

juce::String PresetManagerModel::writePartset(const PartsetInfo& partset,
                                              const juce::String& name) const
{
    const juce::ScopedLock hold(lock_);
    return documents_.writePartset(partset, name);
}

} // namespace velmora
