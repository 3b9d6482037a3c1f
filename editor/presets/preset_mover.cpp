/*
 * Works through the dropped presets one at a time, writing each into the target folder and
 * deleting the original on a move. resume drives the loop and moveOne handles one preset, passing
 * ids without a file of their own to writeExported. When moveOne returns false, a prompt is open,
 * and its callback both owns the object and restarts the loop. next_, id_ and move_ carry the
 * state across that pause, so moveOne can run again for the same preset after a "Yes".
 */
#include "editor/presets/preset_mover.h"

#include "base/files/file_replace.h"
#include "base/xml/xml_text.h"
#include "core/library/file_system.h"
#include "core/library/library_names.h"
#include "core/library/preset_id.h"

#include <filesystem>

namespace velmora
{

namespace
{

/// Whether both paths lead to the same file, links followed.
bool sameFile(const juce::File& a, const juce::File& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a.getFullPathName().toStdString(),
                                       b.getFullPathName().toStdString(), error) &&
           !error;
}

} // namespace

void PresetMover::start(Services services, const juce::String& description,
                        const juce::String& targetFolderId, bool copyAll)
{
    juce::StringArray lines;
    lines.addLines(description);
    // Once resume returns, only the callbacks handed to the prompts keep the object alive. They
    // use shared_from_this, which needs this shared owner and would not work from the constructor.
    std::make_shared<PresetMover>(std::move(services), std::move(lines), targetFolderId, copyAll)
        ->resume();
}

PresetMover::PresetMover(Services services, juce::StringArray lines, juce::String targetFolderId,
                         bool copyAll)
    : s_(std::move(services)), lines_(std::move(lines)), targetFolderId_(std::move(targetFolderId)),
      copyAll_(copyAll)
{
}

bool PresetMover::isExported(const juce::String& id)
{
    return tags::userBank(id) || tags::userFxbBank(id) || tags::factory(id) || tags::bankChunk(id);
}

void PresetMover::resume()
{
    while (next_ < lines_.size())
    {
        id_ = lines_[next_].trim();
        const auto how = lines_[next_ + 1].trim();
        // Advanced before the work, so a restart after a prompt goes on with the next preset. With
        // five lines next_ runs 1, 3, 5 and the loop ends.
        next_ += 2;
        if (id_.isEmpty())
            continue;
        move_ = !copyAll_ && how != "copy" && !isExported(id_);
        if (!moveOne(false))
            return;
    }
}

bool PresetMover::failed(const juce::String& name)
{
    s_.prompts->reportFailure("The preset " + name + " could not be " +
                                  (move_ ? "moved." : "copied."),
                              [self = shared_from_this()] { self->resume(); });
    return false;
}

bool PresetMover::askFirst(const juce::String& name)
{
    s_.prompts->askOverwrite("The preset " + name + " already exists. Do you want to replace it?",
                             [self = shared_from_this()](bool yes)
                             {
                                 // A false from moveOne(true) means another prompt already holds a
                                 // callback to resume; resuming here too would run the loop twice.
                                 if (!yes || self->moveOne(true))
                                     self->resume();
                             });
    return false;
}

bool PresetMover::writeExported(const juce::String& text, bool overwrite)
{
    const auto document = parseXml(text);
    const auto name = document != nullptr ? document->getStringAttribute("Name") : juce::String();
    const auto folder = filesystem::fileForPath(s_.fileSystem.getFolderForId(targetFolderId_));
    // An unreadable document leaves the name empty, so the dereference below relies on
    // isUsableName refusing an empty name.
    if (!library::isUsableName(name) || !folder.isDirectory())
        return failed(name);
    const auto target = folder.getChildFile(name + ".xml");
    if (target.exists() && !overwrite)
        return askFirst(name);
    if (replaceFile(target, toDocumentText(*document)).failed())
        return failed(name);
    return true;
}

bool PresetMover::moveOne(bool overwrite)
{
    if (isExported(id_))
    {
        const auto text = s_.exportPreset ? s_.exportPreset(id_) : juce::String();
        if (text.isEmpty())
        {
            s_.prompts->reportFailure(juce::String("The preset could not be opened, so it could "
                                                   "not be ") +
                                          (move_ ? "moved." : "copied."),
                                      [self = shared_from_this()] { self->resume(); });
            return false;
        }
        return writeExported(text, overwrite);
    }

    const auto source = filesystem::fileForPath(s_.fileSystem.getFolderForId(id_));
    const auto folder = filesystem::fileForPath(s_.fileSystem.getFolderForId(targetFolderId_));
    const auto name = source.getFileNameWithoutExtension();
    if (!source.existsAsFile() || !folder.isDirectory())
        return failed(name);
    const auto extension =
        source.hasFileExtension("") ? juce::String(".xml") : source.getFileExtension();
    const auto target = folder.getChildFile(name + extension);
    // Tested before the question and the write: on a move the file would be written over itself
    // and then deleted as the source, losing the preset.
    if (target.exists() && sameFile(source, target))
        return true;
    if (target.exists() && !overwrite)
        return askFirst(name);

    juce::MemoryBlock bytes;
    if (!source.loadFileAsData(bytes) || replaceFile(target, bytes).failed())
        return failed(name);
    if (move_)
    {
        // The source goes only after the target is written. If the deletion fails, both files stay
        // and presetMoved is not called.
        if (!source.deleteFile())
            return failed(name);
        if (s_.presetMoved)
            s_.presetMoved(id_);
    }
    return true;
}

} // namespace velmora
