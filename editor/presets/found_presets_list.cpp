/*
 * Shows presets in a list box and fills it from a folder listing, a word search, the factory bank
 * or the loaded bank. Folder listings and searches run as a job on this object's own thread, or
 * directly when synchronous; the two bank listings run on the calling thread. A new listing first
 * stops the running search, then clears the rows, so batches of two requests never mix. The rows
 * in results_ are changed by the message thread, or by the search thread while it holds the
 * message manager lock. Selecting, deleting and double-clicking are passed on to the listener, and
 * selecting may also load the preset.
 */
#include "editor/presets/found_presets_list.h"

#include "core/interfaces/preset_loader.h"
#include "core/library/preset_id.h"
#include "core/presets/cached_xml_document.h"
#include "core/settings/settings.h"
#include "editor/presets/library_edits.h"
#include "ui/dialogs/alerts.h"
#include "ui/resources/font_holder.h"
#include "ui/resources/recoloured_icon.h"

#include <algorithm>

namespace velmora
{

namespace
{

constexpr juce::uint32 kBackground = 0xff606060;
constexpr juce::uint32 kFocusedSelection = 0xff6686ae;
constexpr juce::uint32 kSelection = 0xff8099b7;
constexpr juce::uint32 kText = 0xfff0f0f0;
constexpr juce::uint32 kSelectedIcon = 0xfffefefe;

// The values start at 1 because a popup menu returns 0 when it is dismissed without a choice.
enum MenuItem
{
    setAsDefault = 1,
    deletePreset = 2,
    addToFavourites = 3,
    removeFromFavourites = 4
};

/// A recoloured icon, or none when the package lacks it: a list draws without icons rather
/// than fail.
std::unique_ptr<juce::Drawable> icon(const char* path, juce::uint32 colour)
{
    try
    {
        return loadRecolouredIcon(path, juce::Colour(colour));
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

/// Deletes the rows it holds once the user said "Yes".
class DeletePresetCallback final : public PopupAlertDialogCallback
{
public:
    DeletePresetCallback(FoundPresetsList& list, juce::SparseSet<int> rows)
        : list_(&list), rows_(std::move(rows))
    {
    }

    void alertClosed(int result) override
    {
        // The list may have been destroyed while the question was open; the SafePointer is then
        // null and nothing is deleted.
        if (result == 1 && list_ != nullptr)
            list_->deleteRows(rows_, false);
    }

private:
    juce::Component::SafePointer<FoundPresetsList> list_;
    juce::SparseSet<int> rows_;
};

} // namespace

FoundPresetsList::FoundPresetsList(PresetBrowserServices services, Listener* listener)
    : juce::Thread("PresetSearch"), s_(std::move(services)), listener_(listener),
      listBox_("Preset List", this), font_(sharedFontOrDefault(&FontHolder::getRegular)),
      presetIcon_(icon("framework/preset.svg", 0xff808381)),
      favouriteIcon_(icon("framework/favourite.svg", 0xffffec7f)),
      selectedPresetIcon_(icon("framework/preset.svg", kSelectedIcon)),
      selectedFavouriteIcon_(icon("framework/favourite.svg", kSelectedIcon))
{
    listBox_.setColour(juce::ListBox::backgroundColourId, juce::Colour(kBackground));
    listBox_.setRowHeight(kRowHeight);
    listBox_.setMultipleSelectionEnabled(true);
    addAndMakeVisible(listBox_);
}

FoundPresetsList::~FoundPresetsList()
{
    // The search thread uses the results and the list box, so it has to end before any member is
    // destroyed.
    stopSearch();
    // Detaches the model so that the list box cannot call back into this object while it is being
    // torn down.
    listBox_.setModel(nullptr);
}

bool FoundPresetsList::auditionPreset(const juce::String& id)
{
    if (!loadOnSelect_ || s_.presetLoader == nullptr)
        return false;
    return s_.presetLoader->loadPreset(id, false);
}

bool FoundPresetsList::isRow(int row) const noexcept
{
    // Row numbers from the list box can lag behind results_, which changes first, so the methods
    // check a row here before indexing with it.
    return row >= 0 && row < static_cast<int>(results_.size());
}

void FoundPresetsList::selectPresetById(const juce::String& id)
{
    for (int row = 0; isRow(row); ++row)
        if (results_[static_cast<std::size_t>(row)].id == id)
        {
            // Selecting goes through selectedRowsChanged(), so the listener is told and in load
            // mode the preset may be auditioned. An unknown id leaves the selection as it is.
            listBox_.selectRow(row, false, true);
            return;
        }
}

LockedStringList FoundPresetsList::getFoundPresetIds() const
{
    juce::StringArray ids;
    for (const auto& preset : results_)
        ids.add(preset.id);
    return LockedStringList(ids);
}

std::vector<std::pair<juce::String, juce::String>> FoundPresetsList::getSelectedPresets() const
{
    std::vector<std::pair<juce::String, juce::String>> selected;
    const auto rows = listBox_.getSelectedRows();
    for (int i = 0; i < rows.size(); ++i)
    {
        // Selected rows come in ascending order, so once one lies past the results the rest do
        // too.
        if (!isRow(rows[i]))
            break;
        const auto& preset = results_[static_cast<std::size_t>(rows[i])];
        selected.emplace_back(preset.name, preset.id);
    }
    return selected;
}

void FoundPresetsList::stopSearch()
{
    // -1 waits without a time limit. The message thread can wait here although the search thread
    // needs its lock: that lock attempt watches the thread and gives up once it is told to exit.
    stopThread(-1);
}

void FoundPresetsList::clearResults()
{
    // The results are emptied first, so a selection change reported by the calls below finds no
    // valid row and selects or auditions nothing.
    results_.clear();
    listBox_.updateContent();
    listBox_.deselectAllRows();
    listBox_.scrollToEnsureRowIsOnscreen(0);
}

presetsearch::Library FoundPresetsList::library() const
{
    // The file system and the reader are dereferenced below, so both must be set; the factory bank
    // may be null and is then passed on as null.
    jassert(s_.fileSystem != nullptr && s_.reader != nullptr);
    return {*s_.fileSystem, *s_.reader, s_.factoryBank != nullptr ? s_.factoryBank->get() : nullptr,
            s_.bankText};
}

presetsearch::Request FoundPresetsList::requestFor(presetsearch::Request::Kind kind) const
{
    presetsearch::Request request;
    request.kind = kind;
    // The settings are read here, on the message thread, never by the search thread.
    request.deletedFactoryPresets = settings::getDeletedFactoryPresets(s_.settings);
    return request;
}

void FoundPresetsList::runNow(presetsearch::Request request)
{
    if (s_.fileSystem == nullptr || s_.reader == nullptr)
        return;
    // The job runs to its end on the calling thread: its stop test always answers false, and its
    // batches need no lock. The list box is refreshed once, after the last batch.
    presetsearch::Job job(
        library(), std::move(request), [] { return false; },
        [this](std::vector<FoundPreset>& batch) { appendResults(batch); });
    job.run();
    refreshList();
}

void FoundPresetsList::listFolder(const juce::String& folderId)
{
    // Stopping comes before clearing; otherwise a late batch of the old search could land in the
    // emptied list.
    stopSearch();
    clearResults();
    requestText_ = folderId;
    auto request = requestFor(presetsearch::Request::Kind::folderListing);
    request.folderId = folderId;
    if (synchronous_)
    {
        runNow(std::move(request));
        return;
    }
    {
        // The lock covers the handover only: run() copies the request under the same lock and then
        // works on its own copy.
        const juce::ScopedLock lock(requestLock_);
        request_ = std::move(request);
    }
    startThread();
}

void FoundPresetsList::startSearch(int mode, const LockedStringList& list, const juce::String& text)
{
    stopSearch();
    auto request = requestFor(presetsearch::Request::Kind::search);
    request.mode = mode;
    request.list = list;
    request.words = presetsearch::splitWords(text);
    clearResults();
    requestText_ = text;
    if (synchronous_)
    {
        runNow(std::move(request));
        return;
    }
    {
        const juce::ScopedLock lock(requestLock_);
        request_ = std::move(request);
    }
    startThread();
}

void FoundPresetsList::listFactoryPresets()
{
    stopSearch();
    clearResults();
    std::vector<FoundPreset> found;
    // The empty word and list arguments set no filter text; the deleted factory presets are still
    // passed, as they are for a search.
    presetsearch::listFactoryPresets(
        presetfinder::wordsMode, {}, {}, settings::getDeletedFactoryPresets(s_.settings),
        s_.factoryBank != nullptr ? s_.factoryBank->get() : nullptr, found);
    appendResults(found);
    refreshList();
    requestText_ = tags::factoryTag;
}

void FoundPresetsList::listBankPresets()
{
    stopSearch();
    clearResults();
    std::vector<FoundPreset> found;
    presetsearch::listBankPresets(presetfinder::wordsMode, {}, {}, s_.bankText, found);
    appendResults(found);
    refreshList();
    requestText_ = tags::bankChunkTag;
}

void FoundPresetsList::run()
{
    presetsearch::Request request;
    {
        const juce::ScopedLock lock(requestLock_);
        request = request_;
    }
    presetsearch::Job job(
        library(), std::move(request), [this] { return threadShouldExit(); },
        [this](std::vector<FoundPreset>& batch)
        {
            // Fails, dropping the batch, once the message thread asks this thread to stop.
            const juce::MessageManagerLock lock(this);
            if (!lock.lockWasGained())
                return;
            appendResults(batch);
            refreshList();
        });
    job.run();
}

void FoundPresetsList::appendResults(std::vector<FoundPreset>& found)
{
    // Moves the presets out and empties the batch, so the same vector can be filled again. The
    // list box is not told here; the caller must follow with refreshList().
    results_.insert(results_.end(), std::make_move_iterator(found.begin()),
                    std::make_move_iterator(found.end()));
    found.clear();
}

void FoundPresetsList::refreshList()
{
    listBox_.updateContent();
    listBox_.repaint();
}

void FoundPresetsList::removePresetById(const juce::String& id)
{
    for (std::size_t row = 0; row < results_.size(); ++row)
        if (results_[row].id == id)
        {
            removeRows({static_cast<int>(row)});
            if (listener_ != nullptr)
                listener_->foundPresetsRemoved({id});
            return;
        }
}

void FoundPresetsList::removeRows(std::vector<int> rows)
{
    // Sorted, unique and in range: the binary search below needs the order, and a row listed twice
    // would otherwise erase a neighbour as well.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int row) { return !isRow(row); });
    // The rows the user selected that stay, moved up past the removed ones above them.
    const auto selected = listBox_.getSelectedRows();
    juce::SparseSet<int> kept;
    for (int i = 0; i < selected.size(); ++i)
    {
        const int row = selected[i];
        const auto above = std::lower_bound(rows.begin(), rows.end(), row);
        if (!isRow(row) || (above != rows.end() && *above == row))
            continue;
        // Each removed row above moves this one up by one. Removing rows 1 and 3 while 0, 3 and 4
        // are selected keeps 0 as 0, drops 3 and turns 4 into 2.
        const int moved = row - static_cast<int>(above - rows.begin());
        kept.addRange({moved, moved + 1});
    }
    // The list box tells this model of no selection change on the way: deselecting a row, or
    // a selection left past the last row, would select (and audition) a preset nobody chose.
    listBox_.setSelectedRows({}, juce::dontSendNotification);
    // Erasing from the last row to the first keeps the smaller row numbers still to be erased
    // valid.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        results_.erase(results_.begin() + *it);
    listBox_.updateContent();
    listBox_.setSelectedRows(kept, juce::dontSendNotification);
    listBox_.repaint();
}

void FoundPresetsList::deleteRows(const juce::SparseSet<int>& rows, bool ask)
{
    if (rows.isEmpty())
        return;
    if (ask)
    {
        // The rows are handed to the callback, which calls this method again with ask = false
        // after a "Yes".
        showYesNoAlert(kQuestionIcon,
                       rows.size() == 1 ? "Are you sure you want to remove the selected preset?"
                                        : "Are you sure you want to remove the selected presets?",
                       std::make_unique<DeletePresetCallback>(*this, rows), this, s_.modalOwner);
        return;
    }
    if (s_.fileSystem == nullptr || s_.favourites == nullptr)
        return;
    std::vector<int> list;
    list.reserve(static_cast<std::size_t>(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        list.push_back(rows[i]);
    const auto deletion =
        library::deletePresets(results_, list, *s_.fileSystem, s_.settings, *s_.favourites);
    // The ids are collected before removeRows(), because the row numbers refer to the results as
    // they stand now. Only rows the deletion reports as removed leave the list; the others stay.
    std::vector<juce::String> removed;
    for (const int row : deletion.removedRows)
        removed.push_back(results_[static_cast<std::size_t>(row)].id);
    removeRows(deletion.removedRows);
    if (listener_ != nullptr && !removed.empty())
        listener_->foundPresetsRemoved(removed);
    // The message comes last, so the list already shows the outcome when the alert opens, and it
    // can appear even when some presets were deleted.
    if (deletion.message.isNotEmpty())
        showOkAlert(kWarningIcon, deletion.message, nullptr, this, s_.modalOwner);
}

void FoundPresetsList::applyMenuResult(int result, int row)
{
    if (!isRow(row) || s_.favourites == nullptr)
        return;
    const auto rows = listBox_.getSelectedRows();
    switch (result)
    {
    // The default is the row that was clicked, since only one preset can hold that place; the
    // other commands act on the whole selection.
    case setAsDefault:
        settings::setDefaultPreset(s_.settings, results_[static_cast<std::size_t>(row)].id);
        break;
    case deletePreset:
        deleteRows(rows, true);
        break;
    case addToFavourites:
    case removeFromFavourites:
        for (int i = 0; i < rows.size(); ++i)
        {
            if (!isRow(rows[i]))
                continue;
            const auto& id = results_[static_cast<std::size_t>(rows[i])].id;
            // The contains() tests let a mixed selection pass: adding skips presets that are
            // already favourites, removing skips those that are not.
            if (result == addToFavourites && !s_.favourites->contains(id))
                s_.favourites->add(id);
            else if (result == removeFromFavourites && s_.favourites->contains(id))
                s_.favourites->remove(id);
            listBox_.repaintRow(rows[i]);
        }
        break;
    default:
        break;
    }
}

void FoundPresetsList::resized()
{
    listBox_.setBounds(getLocalBounds());
}

int FoundPresetsList::getNumRows()
{
    return static_cast<int>(results_.size());
}

juce::String FoundPresetsList::rowText(const FoundPreset& preset)
{
    if (!preset.inBank)
        return preset.name;
    // The fxb test comes first, so an id that both tests accept is marked "(fxb)". A bank preset
    // that neither accepts gets the plain "(bank)".
    if (tags::userFxbBank(preset.id))
        return preset.name + " (fxb)";
    if (tags::userBank(preset.id))
        return preset.name + " (xml bank)";
    return preset.name + " (bank)";
}

void FoundPresetsList::paintListBoxItem(int row, juce::Graphics& g, int width, int height,
                                        bool selected)
{
    if (!isRow(row))
        return;
    const auto& preset = results_[static_cast<std::size_t>(row)];
    if (selected)
        g.fillAll(juce::Colour(listBox_.isFocused() ? kFocusedSelection : kSelection));
    g.setColour(juce::Colour(kText));
    g.setFont(font_);
    g.drawText(rowText(preset), 28, 0, width, height, juce::Justification::centredLeft, true);
    const bool favourite = s_.favourites != nullptr && s_.favourites->contains(preset.id);
    const auto& drawable = favourite ? (selected ? selectedFavouriteIcon_ : favouriteIcon_)
                                     : (selected ? selectedPresetIcon_ : presetIcon_);
    if (drawable != nullptr)
        drawable->drawWithin(
            g, juce::Rectangle<float>(7.0f, 3.0f, float(height - 6), float(height - 6)),
            juce::RectanglePlacement::stretchToFit, 1.0f);
}

void FoundPresetsList::selectedRowsChanged(int lastRow)
{
    if (!isRow(lastRow))
        return;
    // A copy, not a reference: the listener is called before the audition and may change the
    // results, which would leave a reference dangling.
    const auto preset = results_[static_cast<std::size_t>(lastRow)];
    if (listener_ != nullptr)
        listener_->foundPresetSelected(preset);
    if (s_.mode == PresetManagerMode::load)
        auditionPreset(preset.id);
}

void FoundPresetsList::listBoxItemClicked(int row, const juce::MouseEvent& event)
{
    if (isRow(row) && event.mods.isPopupMenu())
        showMenu(row);
}

void FoundPresetsList::showMenu(int row)
{
    if (juce::Desktop::getInstance().isHeadless() || s_.favourites == nullptr)
        return;
    const auto& preset = results_[static_cast<std::size_t>(row)];
    juce::PopupMenu menu;
    if (s_.favourites->contains(preset.id))
        menu.addItem(removeFromFavourites, "Remove from Favourites");
    else
        menu.addItem(addToFavourites, "Add to Favourites");
    menu.addItem(setAsDefault, "Set as Default");
    // Presets inside a bank are not offered for deletion from this menu.
    if (!preset.inBank)
        menu.addItem(deletePreset, "Delete");
    // The result is delivered only while the list exists; the menu goes with it.
    juce::Component::SafePointer<FoundPresetsList> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withDeletionCheck(*this),
                       [self, row](int result)
                       {
                           if (self != nullptr && result != 0)
                               self->applyMenuResult(result, row);
                       });
}

void FoundPresetsList::listBoxItemDoubleClicked(int row, const juce::MouseEvent& event)
{
    if (isRow(row) && event.mods.isLeftButtonDown() && listener_ != nullptr)
        listener_->foundPresetDoubleClicked(results_[static_cast<std::size_t>(row)]);
}

void FoundPresetsList::returnKeyPressed(int)
{
    if (listener_ != nullptr)
        listener_->foundPresetsReturnKeyPressed();
}

void FoundPresetsList::deleteKeyPressed(int)
{
    deleteRows(listBox_.getSelectedRows(), true);
}

juce::var FoundPresetsList::getDragSourceDescription(const juce::SparseSet<int>& rows)
{
    // An empty description tells the list box not to start a drag.
    if (rows.isEmpty() || !isRow(rows[0]))
        return {};
    // The text is the first row's parent id, then two lines for each preset, its id and the
    // action. A file "a" and a bank preset "b" under "P" give P, a, move, b, copy, each ending in
    // a line break.
    juce::String description = results_[static_cast<std::size_t>(rows[0])].parentId + "\n";
    for (int i = 0; i < rows.size(); ++i)
    {
        if (!isRow(rows[i]))
            continue;
        const auto& preset = results_[static_cast<std::size_t>(rows[i])];
        // Bank entries and factory programs are marked as copies, so that a drop does not ask for
        // them to be taken from their source.
        const bool copy = preset.inBank || preset.kind == FoundPresetKind::factoryProgram;
        description << preset.id << "\n" << (copy ? "copy" : "move") << "\n";
    }
    return description;
}

} // namespace velmora
