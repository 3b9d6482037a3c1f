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

void PluginCore::onProgramLoaded()
{
    process_->onProgramLoaded();
    // The history belongs to the message thread, where the editor reads it; a host may restore
    // its state on a thread of its own.
    if (auto* messages = juce::MessageManager::getInstanceWithoutCreating();
        messages == nullptr || messages->isThisTheMessageThread())
        undoHistory_.clear();
    else
        postToMessageThread(
            [](PluginCore& core)
            {
                // A bundle's message thread is not always the host's: the host's own thread
                // may be changing the program meanwhile.
                const std::lock_guard hold(core.programLock_);
                core.undoHistory_.clear();
            });
    eventQueue_.push(norl::Event().initResort());
}

bool PluginCore::initialiseProgram()
{
    {
        const ScopedSuspension bracket(*this);
        onProgramLoaded();
        presetModel_->resetToDefault();
        eventQueue_.push(norl::Event().initResort());
        undoHistory_.clear();
    }
    updateHostDisplay();
    announceParameters();
    return true;
}

bool PluginCore::loadPresetQuietly(const juce::String& id, bool readMidiList)
{
    if (id.isEmpty())
        return false;
    bool loaded = false;
    {
        const ScopedSuspension bracket(*this);
        loaded = presetModel_->loadPresetById(id, readMidiList);
        notifyLoaderThread();
        // A load that fails leaves the engine, the undo history and the modified flag alone.
        if (loaded)
            onProgramLoaded();
    }
    if (loaded)
    {
        updateHostDisplay();
        announceParameters();
    }
    return loaded;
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
    try
    {
        const PartsetInfo info = partsetRegistry_.getPartset(partsetId);
        return presetModel_->loadPartset(info, id,
                                         partsetRegistry_.getFactoryPartsetsXml(info.name));
    }
    catch (const std::runtime_error&)
    {
        return false;
    }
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

    PresetAttributes& attributes = presetModel_->getPresetAttributes();
    attributes.setName(name);
    attributes.setAuthor(author);
    attributes.setTags(tags);
    attributes.setNotes(notes);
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
    bool loaded = false;
    {
        const ScopedSuspension bracket(*this);
        // An unassigned number leaves the engine, the undo history and the flag alone.
        loaded = presetModel_->loadProgramForMidi(program);
        if (loaded)
            onProgramLoaded();
    }
    if (loaded)
    {
        updateHostDisplay();
        announceParameters();
    }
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
    {
        const ScopedSuspension bracket(*this);
        loadStateXml(*root);
        onProgramLoaded();
    }
    announceParameters();
}

bool PluginCore::loadStateXml(const juce::XmlElement& root)
{
    // The popups show the old program: close them, keeping nothing of it and bringing none of
    // it back.
    postToMessageThread(
        [](PluginCore& core)
        {
            if (auto* editor = dynamic_cast<PopupDialogController*>(core.getActiveEditor()))
                editor->discardPopups();
        });
    bool ok = false;
    {
        const ScopedSuspension bracket(*this);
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
    }
    updateHostDisplay();
    if (!ok)
        alerts_.showWarning(kPresetNotLoaded);
    return ok;
}

} // namespace velmora
