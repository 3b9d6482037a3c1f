// The processor's programs: loading, initialising, saving and the host's state block.

#include "core/plugin_core.h"

#include "base/files/file_replace.h"
#include "base/xml/xml_text.h"
#include "core/interfaces/popup_dialog_controller.h"
#include "core/library/preset_id.h"
#include "core/library/state_block.h"

#include <algorithm>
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

bool PluginCore::changeProgram(Suspension suspension, const std::function<bool()>& apply)
{
    bool applied = false;
    {
        const ProgramBracket bracket(*this, suspension == Suspension::suspend);
        applied = apply();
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
                         [this]
                         {
                             presetModel_->resetToDefault();
                             onProgramLoaded();
                             return true;
                         });
}

void PluginCore::toggleCompare()
{
    changeProgram(Suspension::none,
                  [this]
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
            .hostRestores = hostRestores_};
}

bool PluginCore::restoreProgram(const ProgramSnapshot& snapshot, UndoRestore undo)
{
    return changeProgram(Suspension::suspend,
                         [&]
                         {
                             if (snapshot.hostRestores != hostRestores_)
                                 return false;
                             presetModel_->loadPresetXml(snapshot.programXml, snapshot.presetId,
                                                         false, false, MidiListUse::ignore);
                             presetModel_->setLoadedProgramXml(snapshot.loadedProgramXml);
                             presetModel_->setCompareSnapshot(snapshot.compareSnapshot);
                             if (snapshot.modified)
                                 modifiedFlag_.set();
                             else
                                 modifiedFlag_.clear();
                             if (undo == UndoRestore::savedCopy)
                             {
                                 resetEngine();
                                 undoHistory_.restoreSnapshot();
                             }
                             else
                             {
                                 undoHistory_.truncateToMark();
                             }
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

bool PluginCore::loadPresetQuietly(const juce::String& id, bool readMidiList)
{
    if (id.isEmpty())
        return false;
    return changeProgram(Suspension::suspend,
                         [&]
                         {
                             const bool loaded = presetModel_->loadPresetById(id, readMidiList);
                             notifyLoaderThread();
                             // A load that fails leaves the engine, the undo history and the
                             // modified flag alone.
                             if (loaded)
                                 onProgramLoaded();
                             return loaded;
                         });
}

bool PluginCore::loadPreset(const juce::String& id, bool readMidiList)
{
    const int alertsBefore = alerts_.count();
    const bool loaded = loadPresetQuietly(id, readMidiList);
    if (!loaded && id.isNotEmpty() && alerts_.count() == alertsBefore)
        alerts_.showWarning(kPresetNotLoaded);
    return loaded;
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
        if (loadPresetQuietly(id, true))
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
                         [&]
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
    const juce::String path = fileSystem_.getFolderForId(id);
    if (path.isEmpty())
        throw std::runtime_error(kPresetNotSaved);
    // ".xml" is added, never put in place of what follows a dot: "A.B" is not "A".
    juce::File file = filesystem::fileForPath(path);
    if (file == juce::File() || file.isDirectory())
        throw std::runtime_error(kPresetNotSaved);
    if (!file.hasFileExtension("xml"))
        file = file.getSiblingFile(file.getFileName() + ".xml");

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
    changeProgram(Suspension::suspend,
                  [&]
                  {
                      // An unassigned number leaves the engine, the undo history and the flag
                      // alone.
                      const bool loaded = presetModel_->loadProgramForMidi(program);
                      if (loaded)
                          onProgramLoaded();
                      return loaded;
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
    bool ok = false;
    changeProgram(Suspension::suspend,
                  [&]
                  {
                      // From now on no snapshot taken before is put back, even one whose popup
                      // closes before the message above arrives.
                      ++hostRestores_;
                      ok = loadStateXml(*root);
                      onProgramLoaded();
                      return true;
                  });
    if (!ok)
        alerts_.showWarning(kPresetNotLoaded);
}

bool PluginCore::loadStateXml(const juce::XmlElement& root)
{
    bool ok = false;
    if (root.hasTagName("Program"))
    {
        presetModel_->setHostBankText({});
        ok = presetModel_->loadPresetXml(toDocumentText(root), tags::hostId, true, true,
                                         MidiListUse::replace);
    }
    else if (root.hasTagName("Bank"))
    {
        presetModel_->setHostBankText(toDocumentText(root));
        const int current = root.getIntAttribute("CurrentProgram", 0);
        if (const auto* program = current >= 0 ? root.getChildElement(current) : nullptr)
            ok = presetModel_->loadPresetXml(toDocumentText(*program), tags::hostId, true, true,
                                             MidiListUse::replace);
    }
    if (!ok)
        presetModel_->resetToDefault();
    notifyLoaderThread();
    return ok;
}

} // namespace velmora
