#pragma once

#include "base/broadcasters/broadcaster.h"
#include "core/presets/midi_program_table.h"
#include "core/settings/locked_string_list.h"
#include "editor/presets/found_presets_list.h"
#include "editor/presets/midi_programs_list_box.h"
#include "editor/presets/preset_browser_services.h"
#include "editor/presets/preset_tree_view_item.h"
#include "ui/views/search_component.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

class CachedXmlDocument;
class EditorBase;
class PopupDialogController;
class PresetFileWriter;
class PresetLoader;
namespace filesystem
{
class FileSystem;
}

/// Told once a save succeeded; the manager then closes with commit.
class PresetSavedCallback
{
public:
    virtual ~PresetSavedCallback() = default;
    virtual void presetSaved() = 0;
};

/// The preset manager: the library tree, the result list, the properties of the shown preset
/// (editable in Save mode), the search box (not in Save mode) and, in MIDI mode, the MIDI
/// program change list behind a second tab. It loads, saves or edits the list and closes
/// itself through the editor's popup controller (modeless) or its dialog window (modal); the
/// editor reads the accessors when it closes. Message thread.
class PresetManagerComponent final : public juce::Component,
                                     public juce::Button::Listener,
                                     public SearchComponent::Listener,
                                     public juce::DragAndDropContainer,
                                     public FoundPresetsList::Listener,
                                     public PresetLibraryTree::Listener,
                                     public MidiProgramAssigner
{
public:
    /// What the editor hands over; none of the pointers is owned, each may be null except
    /// where said.
    struct Setup
    {
        PresetManagerMode mode = PresetManagerMode::load;
        bool modal = false;
        /// The current program's document (with its MIDI list); what Save writes.
        juce::String programXml;
        PopupDialogController* popupController = nullptr;
        PresetLoader* presetLoader = nullptr;
        PresetFileWriter* presetFileWriter = nullptr;
        CachedXmlDocument* factoryBank = nullptr;
        filesystem::FileSystem* fileSystem = nullptr;
        /// The tree item the previous manager left selected.
        juce::String lastBrowsedId;
        juce::String currentPresetId;
        /// The "Bank" document of the host's last state; empty when there is none.
        juce::String bankText;
        MidiProgramTable midiTable;
        juce::PropertySet* settings = nullptr;
        double dialogScale = 1.0;
        /// The editor, which the manager's alerts and dialogs belong to.
        ModalOwner* modalOwner = nullptr;
    };

    static constexpr int kModalWidth = 700;
    static constexpr int kModalHeight = 400;
    static constexpr int kDefaultTreeWidth = 210;

    explicit PresetManagerComponent(Setup setup);
    ~PresetManagerComponent() override;

    PresetManagerMode getMode() const noexcept { return s_.mode; }
    juce::PropertySet* getSettings() const noexcept { return s_.settings; }
    PresetLoader* getPresetLoader() const noexcept { return s_.presetLoader; }
    FoundPresetsList& getFoundPresetsList() noexcept;
    PresetLibraryTree& getTree() noexcept;
    MIDIProgramsListBox* getMidiProgramsList() noexcept;
    LockedStringList& getFavourites() noexcept { return favourites_; }
    bool isAuthorChanged() const noexcept;
    juce::String getNameText() const;
    juce::String getAuthorText() const;
    juce::String getTagsText() const;
    juce::String getNotesText() const;
    /// Sets a row's text as typed (with notification), for the save flow and tests.
    void setPropertyText(int row, const juce::String& text);
    /// The text entry of a row (0 Name, 1 Author, 2 Notes, 3 Tags).
    juce::Component& getPropertyEntry(int row) const;
    MidiProgramTable getMidiProgramTable() const;
    /// The id of the last preset saved, ending in ".xml"; empty before a save.
    const juce::String& getSavedPresetId() const noexcept { return savedPresetId_; }
    const juce::String& getProgramXml() const noexcept { return s_.programXml; }
    /// The preset the properties show, from the result list; empty when none.
    const juce::String& getSelectedPresetId() const noexcept { return selectedPresetId_; }
    /// Empty when no tree item is selected.
    juce::String getSelectedFolderId() const;
    LockedStringList getFoundPresetIds() const;
    juce::TextButton& getOkButton() noexcept { return okButton_; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton_; }
    SearchComponent* getSearch() noexcept { return search_.get(); }
    int getTab() const noexcept { return tab_; }
    /// The tree's width that the next manager starts with.
    static int getStoredTreeWidth() noexcept;

    /// The rows show the record's properties (the list's selection outside Save mode).
    void showFoundPresetProperties(const FoundPreset& record);
    /// The Name row and the sheet's title show `name` (the list's selection in Save mode).
    void setShownName(const juce::String& name);
    /// Save mode: OK is enabled exactly for user folders.
    void updateOkButton();
    void assignPresetToProgram(int row) override;
    void assignPresetToSelectedProgram(const juce::String& name, const juce::String& id);
    void clearProgramList();
    /// Saves the program in the selected folder under the Name row's text; the callback runs
    /// once the file is written. Errors and an existing file are asked or reported in alerts.
    void saveCurrentAsPreset(std::unique_ptr<PresetSavedCallback> callback);
    /// Closes the manager through the editor (modeless) or its dialog window (modal).
    void close(bool commit);

    // juce::Component
    void visibilityChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    // juce::Button::Listener
    void buttonClicked(juce::Button* button) override;
    // SearchComponent::Listener
    void searchReturnKeyPressed(SearchComponent* search) override;
    void searchEscapeKeyPressed(SearchComponent* search) override;
    void searchButtonClicked(SearchComponent* search) override;
    // FoundPresetsList::Listener
    void foundPresetSelected(const FoundPreset& preset) override;
    void foundPresetDoubleClicked(const FoundPreset& preset) override;
    void foundPresetsReturnKeyPressed() override;
    void foundPresetsRemoved(const std::vector<juce::String>& ids) override;
    // PresetLibraryTree::Listener
    void libraryItemSelected(const juce::String& id) override;

    class Contents;

private:
    void writePreset(const juce::PropertySet& values,
                     std::unique_ptr<PresetSavedCallback> callback);
    void startSearch();
    void setTab(int tab);
    juce::String initialTreeId() const;

    Setup s_;
    int tab_ = 0;
    LockedStringList favourites_;
    juce::String selectedPresetId_;
    /// Whether the user chose the shown preset (Load mode): only then does OK load it.
    bool presetChosen_ = false;
    juce::String savedPresetId_;
    std::unique_ptr<juce::TextButton> propertiesTab_, midiProgramsTab_;
    std::unique_ptr<Contents> contents_;
    juce::TextButton okButton_{"OK"};
    juce::TextButton cancelButton_{"Cancel"};
    std::unique_ptr<SearchComponent> search_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    friend class ConfirmPresetOverwriteCallback;
};

} // namespace velmora
