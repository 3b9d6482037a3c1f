#pragma once

#include "core/presets/partset_registry.h"
#include "core/presets/program_snapshot.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/generic_name_dialog.h"
#include "ui/dialogs/modal_dialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

class EditorBase;
class PartsetBrowserComponent;
class PluginCore;
class PresetManagerModel;

/// Accepts a partset name for the kind's folder: not empty, a file name of its own that does
/// not start with "." (else an alert and the dialog stays), and asks before replacing a file.
class PartsetNameValidator final : public GenericNameDialog::Validator
{
public:
    explicit PartsetNameValidator(juce::String folder) : folder_(std::move(folder)) {}
    void validate(juce::Component* dialog, const juce::String& name,
                  ValidatorConfirmation& confirmation) override;

    /// Confirms the dialog for "Yes" (result 1).
    class Callback final : public PopupAlertDialogCallback
    {
    public:
        explicit Callback(ValidatorConfirmation& confirmation) : confirmation_(confirmation) {}
        void alertClosed(int result) override;

    private:
        ValidatorConfirmation& confirmation_;
    };

private:
    juce::String folder_;
};

/// Writes the partset file once the name dialog closes with OK. Throws std::runtime_error with
/// the text for the user when the file cannot be written; an older file then stays whole.
class PartsetNameDialogClosedCallback final : public ModalDialogCallback
{
public:
    PartsetNameDialogClosedCallback(GenericNameDialog* dialog, juce::String folder,
                                    PartsetInfo partset, PresetManagerModel* model);
    void dialogClosed(bool ok) override;

private:
    juce::Component::SafePointer<GenericNameDialog> dialog_;
    juce::String folder_;
    PartsetInfo partset_;
    PresetManagerModel* model_;
};

/// The editor's partset browser and partset save dialog. Opening the browser takes a snapshot
/// of the program and marks the undo history; "OK" keeps the partsets applied and stores the
/// deleted factory partsets, "Cancel" restores the snapshot and drops the undo steps taken
/// since. Message thread.
class PartsetPopups
{
public:
    /// `processor` may be null: then nothing opens.
    PartsetPopups(EditorBase& editor, PluginCore* processor);
    ~PartsetPopups();

    PartsetPopups(const PartsetPopups&) = delete;
    PartsetPopups& operator=(const PartsetPopups&) = delete;

    /// Opens the browser of a partset kind at the kind's position on `panel`; nothing for an
    /// unknown id or without a panel. The browser is a child of `host`, an ancestor of the panel
    /// (the panel itself when null), kept whole inside it: the panel may be smaller than the
    /// browser, and a child shows only inside its parent. Always true: the command counts as
    /// handled.
    bool openBrowser(int partsetId, juce::Component* panel, juce::Component* host = nullptr);
    bool isBrowserOpen() const noexcept { return browser_ != nullptr; }
    /// Closes the open browser: commit keeps the program, cancel restores it.
    void closeBrowser(bool commit);
    /// Closes the open browser restoring nothing and storing nothing: the program it was
    /// opened on has been replaced (a host's state).
    void discardBrowser();
    PartsetBrowserComponent* getBrowser() const noexcept { return browser_.get(); }
    const ProgramSnapshot& getSnapshot() const noexcept { return snapshot_; }

    /// Asks for a name and saves the current values of a partset kind as a user partset;
    /// nothing for an unknown id.
    void showSaveDialog(int partsetId, double scale);

    /// The folder of a kind's user partsets; empty when the library has none or the kind's
    /// name cannot be a folder name.
    static juce::String partsetFolder(PluginCore& processor, const PartsetInfo& partset);

private:
    EditorBase& editor_;
    PluginCore* processor_;
    ProgramSnapshot snapshot_;
    std::unique_ptr<PartsetBrowserComponent> browser_;
};

} // namespace velmora
