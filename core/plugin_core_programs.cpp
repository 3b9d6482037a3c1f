// The processor's programs: loading, initialising, saving and the host's state block.

#include "core/plugin_core.h"

#include "base/files/file_replace.h"
#include "base/xml/xml_text.h"
#include "core/interfaces/popup_dialog_controller.h"
#include "core/library/library_names.h"
#include "core/library/preset_id.h"
#include "core/library/state_block.h"
#include "core/presets/bank_document.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace velmora
{

namespace
{

constexpr int kProgramNameLength = 23;
constexpr const char* kPresetNotLoaded = "Velmora preset could not be loaded.";
constexpr const char* kPresetNotSaved =
    "Preset could not be saved because Velmora cannot write to the specified file.";

/// Whether two program documents hold the same sound: their children (parameters and
/// extensions) compared, leaving out the attributes and the MIDI program change list.
bool sameSound(const juce::XmlElement& a, const juce::XmlElement& b)
{
    const auto sounds = [](const juce::XmlElement& document)
    {
        std::vector<const juce::XmlElement*> children;
        for (const auto* child : document.getChildIterator())
            if (!child->hasTagName("MIDIProgramChangeList"))
                children.push_back(child);
        return children;
    };
    const auto first = sounds(a);
    const auto second = sounds(b);
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](const juce::XmlElement* x, const juce::XmlElement* y)
                      { return x->isEquivalentTo(y, false); });
}

} // namespace

void PluginCore::beginSuspension()
{
    const std::lock_guard hold(suspensionLock_);
    if (suspensions_++ == 0)
        suspendProcessing(true);
}

void PluginCore::endSuspension()
{
    const std::lock_guard hold(suspensionLock_);
    if (suspensions_ > 0 && --suspensions_ == 0)
        suspendProcessing(false);
}

bool PluginCore::changeProgram(Suspension suspension,
                               const std::function<bool(ProgramBracket&)>& apply)
{
    bool applied = false;
    {
        ProgramBracket bracket(*this, suspension == Suspension::suspend);
        applied = apply(bracket);
    }
    if (applied)
    {
        updateHostDisplay();
        announceParameters();
    }
    return applied;
}

void PluginCore::resetEngine()
{
    process_->onProgramLoaded();
    eventQueue_.push(norl::Event().initResort());
}

void PluginCore::clearUndoHistory()
{
    // The history belongs to the message thread, where the editor reads and changes it and
    // nothing else does; a host may restore its state on a thread of its own. Posted, the
    // clearing takes no lock: a host that restores without pause would keep the program lock
    // from the message thread for as long as it goes on.
    if (auto* messages = juce::MessageManager::getInstanceWithoutCreating();
        messages == nullptr || messages->isThisTheMessageThread())
        undoHistory_.clear();
    else
        postToMessageThread([](PluginCore& core) { core.undoHistory_.clear(); });
}

void PluginCore::onProgramLoaded()
{
    resetEngine();
    clearUndoHistory();
}

bool PluginCore::initialiseProgram()
{
    return changeProgram(Suspension::suspend,
                         [this](ProgramBracket&)
                         {
                             presetModel_->resetToDefault();
                             onProgramLoaded();
                             return true;
                         });
}

void PluginCore::toggleCompare()
{
    changeProgram(Suspension::none,
                  [this](ProgramBracket&)
                  {
                      presetModel_->toggleCompare();
                      return true;
                  });
}

ProgramSnapshot PluginCore::takeProgramSnapshot()
{
    const std::lock_guard hold(programLock_);
    return {.programXml = presetModel_->getProgramXmlText(true),
            .loadedProgramXml = presetModel_->getLoadedProgramXml(),
            .compareSnapshot = presetModel_->getCompareSnapshot(),
            .presetId = presetModel_->getPresetAttributes().getPresetId(),
            .modified = modifiedFlag_.isSet(),
            .hostRestores = hostRestores_,
            .auditions = auditions_};
}

bool PluginCore::restoreProgram(const ProgramSnapshot& snapshot, UndoRestore undo)
{
    return changeProgram(Suspension::whenChanging,
                         [&](ProgramBracket& bracket)
                         {
                             if (snapshot.hostRestores != hostRestores_)
                                 return false;
                             const LoadResult result = presetModel_->loadPresetXml(
                                 snapshot.programXml, snapshot.presetId, false, false,
                                 MidiListUse::ignore, [&] { bracket.suspend(); });
                             presetModel_->setLoadedProgramXml(snapshot.loadedProgramXml);
                             presetModel_->setCompareSnapshot(snapshot.compareSnapshot);
                             if (snapshot.modified)
                                 modifiedFlag_.set();
                             else
                                 modifiedFlag_.clear();
                             if (undo == UndoRestore::savedCopy)
                             {
                                 // Nothing auditioned, or back where it began: the sound plays
                                 // on.
                                 if (result == LoadResult::applied)
                                     resetEngine();
                                 undoHistory_.restoreSnapshot();
                             }
                             else
                             {
                                 undoHistory_.truncateToMark();
                             }
                             // The host hears of every value, whatever the auditions told it.
                             return true;
                         });
}

bool PluginCore::keepFromPopup(const ProgramSnapshot& opened, const std::function<void()>& keep)
{
    {
        const ProgramBracket bracket(*this, false);
        if (opened.hostRestores != hostRestores_)
            return false;
        keep();
    }
    updateHostDisplay();
    return true;
}

bool PluginCore::keepChosenPreset(const ProgramSnapshot& opened)
{
    return keepFromPopup(opened,
                         [&]
                         {
                             if (auditions_ == opened.auditions ||
                                 presetModel_->getPresetAttributes().getPresetId() != auditionedId_)
                                 return;
                             if (presetModel_->readOwnMidiList(auditionedId_))
                                 notifyLoaderThread();
                         });
}

LoadResult PluginCore::loadPresetQuietly(const juce::String& id, bool readMidiList)
{
    if (id.isEmpty())
        return LoadResult::failed;
    LoadResult result = LoadResult::failed;
    changeProgram(Suspension::whenChanging,
                  [&](ProgramBracket& bracket)
                  {
                      result = presetModel_->loadPresetById(id, readMidiList,
                                                            [&] { bracket.suspend(); });
                      notifyLoaderThread();
                      // Only a program applied starts afresh: a load that failed or found the
                      // program there already leaves the engine (and its tail), the undo
                      // history and the host alone.
                      if (result != LoadResult::applied)
                          return false;
                      bracket.suspend();
                      onProgramLoaded();
                      return true;
                  });
    return result;
}

bool PluginCore::loadPreset(const juce::String& id, bool readMidiList)
{
    const int alertsBefore = alerts_.count();
    const LoadResult result = loadPresetQuietly(id, readMidiList);
    if (result == LoadResult::failed)
    {
        if (id.isNotEmpty() && alerts_.count() == alertsBefore)
            alerts_.showWarning(kPresetNotLoaded);
        return false;
    }
    if (!readMidiList)
    {
        const std::lock_guard hold(programLock_);
        ++auditions_;
        auditionedId_ = id;
    }
    return true;
}

void PluginCore::loadAdjacentPreset(bool next)
{
    const juce::String start = presetModel_->getPresetAttributes().getPresetId();
    juce::String id = start;
    // Past programs that do not load, once round the siblings at most.
    for (int tries = 0; tries < 4096; ++tries)
    {
        id = next ? presetNavigator_->getNextId(id) : presetNavigator_->getPreviousId(id);
        if (id.isEmpty() || (tries > 0 && id == start))
            return;
        if (loadPresetQuietly(id, true) != LoadResult::failed)
            return;
    }
}

void PluginCore::loadPreviousPreset()
{
    loadAdjacentPreset(false);
}

void PluginCore::loadNextPreset()
{
    loadAdjacentPreset(true);
}

bool PluginCore::loadPartset(int partsetId, const juce::String& id)
{
    // Some values change, as an edit changes them: no suspension, and the engine plays on.
    return changeProgram(Suspension::none,
                         [&](ProgramBracket&)
                         {
                             try
                             {
                                 const PartsetInfo info = partsetRegistry_.getPartset(partsetId);
                                 return presetModel_->loadPartset(
                                     info, id, partsetRegistry_.getFactoryPartsetsXml(info.name));
                             }
                             catch (const std::runtime_error&)
                             {
                                 return false;
                             }
                         });
}

juce::String PluginCore::exportPreset(const juce::String& id)
{
    return presetModel_->getPresetXmlText(id);
}

void PluginCore::savePreset(const juce::String& id, const juce::String& xmlText,
                            const juce::String& name, const juce::String& author,
                            const juce::String& tags, const juce::String& notes)
{
    // The file of the id as the editor asked about it: "A.B" is "A.B.xml", never "A.xml".
    const juce::File file = library::savedPresetFile(fileSystem_, id);
    if (file == juce::File() || file.isDirectory() || !library::isUsableName(file.getFileName()))
        throw std::runtime_error(kPresetNotSaved);

    const auto root = parseXml(xmlText);
    if (root == nullptr)
        throw std::runtime_error(kPresetNotSaved);
    root->setAttribute("Name", name);
    root->setAttribute("Author", author);
    root->setAttribute("Tags", tags);
    root->setAttribute("Notes", notes);
    if (!process_->approvePresetSave(file, *root))
        throw std::runtime_error(kPresetNotSaved);
    // The old file stays until the new one is complete and checked.
    if (replaceFile(file, toDocumentText(*root)).failed())
        throw std::runtime_error(kPresetNotSaved);

    // Not half of the program before a host's restore and half of the one after it.
    const std::lock_guard hold(programLock_);
    PresetAttributes& attributes = presetModel_->getPresetAttributes();
    auto values = attributes.getValues();
    values.name = name;
    values.author = author;
    values.tags = tags;
    values.notes = notes;
    attributes.setValues(values);
    undoHistory_.clear();
    // The document holds the program as it was when the save began; values moved since then
    // (by the host, say) are not in the file and keep the program modified.
    const auto current = presetModel_->writeProgramXml(false);
    if (current != nullptr && sameSound(*root, *current))
        modifiedFlag_.clear();
    else
        modifiedFlag_.set();
}

void PluginCore::notifyLoaderThread()
{
    if (presetModel_->isMidiProgramChangeEnabled() && !loader_.isRunning())
        loader_.start();
}

void PluginCore::loadProgramForMidi(int program)
{
    changeProgram(Suspension::whenChanging,
                  [&](ProgramBracket& bracket)
                  {
                      // An unassigned number, or the program that plays already, leaves the
                      // engine, the undo history and the flag alone.
                      if (presetModel_->loadProgramForMidi(program, [&] { bracket.suspend(); }) !=
                          LoadResult::applied)
                          return false;
                      bracket.suspend();
                      onProgramLoaded();
                      return true;
                  });
}

const juce::String PluginCore::getProgramName(int)
{
    return presetModel_->getPresetAttributes().getName().substring(0, kProgramNameLength);
}

// Host state -----------------------------------------------------------------------------------

void PluginCore::getStateInformation(juce::MemoryBlock& destination)
{
    writeState(destination);
}

void PluginCore::getCurrentProgramStateInformation(juce::MemoryBlock& destination)
{
    writeState(destination);
}

void PluginCore::setStateInformation(const void* data, int size)
{
    readState(data, size);
}

void PluginCore::setCurrentProgramStateInformation(const void* data, int size)
{
    readState(data, size);
}

void PluginCore::writeState(juce::MemoryBlock& destination)
{
    // Not half of one program and half of the next.
    const std::lock_guard hold(programLock_);
    if (const auto document = presetModel_->writeProgramXml(true))
        writeXmlToBinary(*document, destination);
}

void PluginCore::readState(const void* data, int size)
{
    // A block that cannot be read is ignored: the program stays as it is.
    const auto root = data != nullptr && size > 0 ? readXmlFromBinary(data, size) : nullptr;
    if (root == nullptr)
        return;
    // The popups show the old program: close them, keeping nothing of it and bringing none of
    // it back.
    postToMessageThread(
        [](PluginCore& core)
        {
            if (auto* editor = dynamic_cast<PopupDialogController*>(core.getActiveEditor()))
                editor->discardPopups();
        });
    LoadResult result = LoadResult::failed;
    changeProgram(Suspension::whenChanging,
                  [&](ProgramBracket& bracket)
                  {
                      // From now on no snapshot taken before is put back, even one whose popup
                      // closes before the message above arrives.
                      ++hostRestores_;
                      result = loadStateXml(*root, bracket);
                      // The state of the program that plays already changes nothing.
                      if (result != LoadResult::unchanged)
                      {
                          bracket.suspend();
                          onProgramLoaded();
                      }
                      return true;
                  });
    if (result == LoadResult::failed)
        alerts_.showWarning(kPresetNotLoaded);
}

LoadResult PluginCore::loadStateXml(const juce::XmlElement& root, ProgramBracket& bracket)
{
    const auto load = [&](const juce::XmlElement& program)
    {
        return presetModel_->loadPresetXml(toDocumentText(program), tags::hostId, true, true,
                                           MidiListUse::replace, [&] { bracket.suspend(); });
    };
    LoadResult result = LoadResult::failed;
    if (root.hasTagName("Program"))
    {
        presetModel_->setHostBankText({});
        result = load(root);
    }
    else if (root.hasTagName("Bank"))
    {
        presetModel_->setHostBankText(toDocumentText(root));
        // Programs are counted, not the text between them.
        const int current = getCurrentProgramIndex(root);
        if (const auto* program = current >= 0 && current < std::numeric_limits<int>::max()
                                      ? getBankChild(root, current + 1)
                                      : nullptr)
            result = load(*program);
    }
    if (result == LoadResult::failed)
    {
        bracket.suspend();
        presetModel_->resetToDefault();
    }
    notifyLoaderThread();
    return result;
}

} // namespace velmora
