#pragma once

#include "ui/dialogs/generic_name_dialog.h"
#include "ui/dialogs/modal_dialog.h"

#include <functional>

namespace velmora
{

/// Accepts a new folder's name under `parentFolder`: not empty, a valid file name not starting
/// with "." (no hidden folder, no path), and not an existing entry. Refusals are warning
/// alerts over the dialog, belonging to `owner` (may be null) like the dialog.
class NewFolderNameValidator final : public GenericNameDialog::Validator
{
public:
    explicit NewFolderNameValidator(juce::String parentFolder, ModalOwner* owner = nullptr);

    void validate(juce::Component* dialog, const juce::String& name,
                  ValidatorConfirmation& confirmation) override;

private:
    juce::String parentFolder_;
    ModalOwner* owner_;
};

/// Creates the folder the dialog named once it was confirmed, then hands it to the action.
/// Holds the dialog and the alert component weakly: if the dialog is gone nothing is created,
/// and an alert whose component is gone is shown without one.
class FolderNameDialogClosedCallback final : public ModalDialogCallback
{
public:
    FolderNameDialogClosedCallback(GenericNameDialog* dialog, juce::String parentFolder,
                                   juce::Component* alertComponent,
                                   std::function<void(const juce::File&)> action,
                                   ModalOwner* owner = nullptr);

    void dialogClosed(bool ok) override;

private:
    juce::Component::SafePointer<GenericNameDialog> dialog_;
    juce::String parentFolder_;
    juce::Component::SafePointer<juce::Component> alertComponent_;
    std::function<void(const juce::File&)> action_;
    ModalOwner* owner_;
};

/// The "New Folder Name" dialog at the editor's zoom `scale`. `action` (may be empty) gets the
/// created folder. The dialog and its alerts belong to `owner` (may be null): closed with it,
/// they create nothing. Message thread.
void showNewFolderDialog(const juce::String& parentFolder, juce::Component* alertComponent,
                         double scale, std::function<void(const juce::File&)> action,
                         ModalOwner* owner = nullptr);

} // namespace velmora
