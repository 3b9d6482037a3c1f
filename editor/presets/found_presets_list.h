#pragma once

#include "core/library/preset_finder.h"
#include "core/settings/locked_string_list.h"
#include "editor/presets/preset_browser_services.h"
#include "editor/presets/preset_search.h"
#include "ui/views/focus_aware_views.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

namespace velmora
{

/// The preset manager's result list: the presets of the selected tree item or of a typed
/// search, listed by a background thread named "PresetSearch" so that scanning the user's
/// folders never blocks the window. Rows show the name (banks marked) with a preset or
/// favourite icon; selecting a row tells the listener (and in Load mode auditions it once
/// loading on selection is on); a right click offers favourites, "Set as Default" and
/// "Delete"; rows drag out as a drag description (the parent id of the dragged presets, then
/// per preset its id and "move" or "copy").
///
/// Message thread, except `run`. The thread touches the rows only while it holds the message
/// thread's lock, whose attempt fails once the thread is asked to stop; every new request and
/// the destructor stop the running one first, waiting for it.
class FoundPresetsList final : public juce::Component,
                               public juce::ListBoxModel,
                               private juce::Thread
{
public:
    /// What the manager does with the rows.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void foundPresetSelected(const FoundPreset& /*preset*/) {}
        /// A left double click on a row.
        virtual void foundPresetDoubleClicked(const FoundPreset& /*preset*/) {}
        virtual void foundPresetsReturnKeyPressed() {}
        /// Rows left the list because their presets were deleted or moved away.
        virtual void foundPresetsRemoved(const std::vector<juce::String>& /*ids*/) {}
    };

    static constexpr int kRowHeight = 23;

    /// `listener` (not owned) may be null.
    FoundPresetsList(PresetBrowserServices services, Listener* listener);
    ~FoundPresetsList() override;

    const PresetBrowserServices& getServices() const noexcept { return s_; }

    void setLoadOnSelect(bool on) noexcept { loadOnSelect_ = on; }
    bool isSynchronous() const noexcept { return synchronous_; }
    /// While synchronous, listings run at once on the calling thread.
    void setSynchronous(bool on) noexcept { synchronous_ = on; }
    /// Loads the preset (without its MIDI list) while loading on selection is on.
    bool auditionPreset(const juce::String& id);

    void selectPresetById(const juce::String& id);
    /// Each id once, in row order.
    LockedStringList getFoundPresetIds() const;
    /// The selected rows inside the results, in row order, as (name, id).
    std::vector<std::pair<juce::String, juce::String>> getSelectedPresets() const;
    const std::vector<FoundPreset>& getResults() const noexcept { return results_; }
    juce::String getRequestText() const { return requestText_; }
    void setRequestText(const juce::String& text) { requestText_ = text; }

    // Requests. Each stops the running one (waiting for it) and clears the rows first.
    void clearResults();
    /// Lists one folder (on the thread, or at once while synchronous).
    void listFolder(const juce::String& folderId);
    /// The factory presets or the host's bank presets, at once.
    void listFactoryPresets();
    void listBankPresets();
    /// Searches the whole library for the words of `text` (`presetfinder::wordsMode`) or for
    /// the favourites (`presetfinder::favouritesMode`); on the thread, or at once while
    /// synchronous.
    void startSearch(int mode, const LockedStringList& list, const juce::String& text);
    /// Stops the running request, waiting for it.
    void stopSearch();
    bool isSearching() const { return isThreadRunning(); }

    void appendResults(std::vector<FoundPreset>& found);
    void refreshList();
    void removePresetById(const juce::String& id);

    /// Deletes the presets of the rows, after the question when `ask` (the Delete key and the
    /// menu ask).
    void deleteRows(const juce::SparseSet<int>& rows, bool ask);
    /// The popup menu's action for a clicked row: 1 "Set as Default", 2 "Delete", 3 "Add to
    /// Favourites", 4 "Remove from Favourites".
    void applyMenuResult(int result, int row);

    vex::ListBox& getListBox() noexcept { return listBox_; }

    // juce::Component
    void resized() override;

    // juce::ListBoxModel
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height,
                          bool selected) override;
    void selectedRowsChanged(int lastRow) override;
    void listBoxItemClicked(int row, const juce::MouseEvent& event) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent& event) override;
    void returnKeyPressed(int lastRow) override;
    void deleteKeyPressed(int lastRow) override;
    juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override;

    /// The shown text of a row: the name, marked " (fxb)", " (xml bank)" or " (bank)" for a
    /// preset in a bank.
    static juce::String rowText(const FoundPreset& preset);

private:
    void run() override;
    presetsearch::Library library() const;
    presetsearch::Request requestFor(presetsearch::Request::Kind kind) const;
    void runNow(presetsearch::Request request);
    bool isRow(int row) const noexcept;
    void showMenu(int row);
    /// Takes the rows out of the list. The presets the user selected that stay stay selected;
    /// nothing else is selected, so nothing is auditioned and the properties stay as they are.
    void removeRows(std::vector<int> rows);

    PresetBrowserServices s_;
    Listener* listener_;
    vex::ListBox listBox_;
    std::vector<FoundPreset> results_;
    juce::Font font_;
    bool loadOnSelect_ = false;
    bool synchronous_ = true;
    juce::String requestText_;
    /// Written by the message thread while the thread is stopped; read by `run`.
    juce::CriticalSection requestLock_;
    presetsearch::Request request_;
    std::unique_ptr<juce::Drawable> presetIcon_, favouriteIcon_, selectedPresetIcon_,
        selectedFavouriteIcon_;
};

} // namespace velmora
