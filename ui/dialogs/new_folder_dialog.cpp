/*
 * Asks for a folder name in a modal dialog and creates the folder on disk. The validator checks
 * the name while the dialog is open; the closed callback reads it again from the dialog and
 * creates the folder after a confirmation. Both get the same parent folder and owner.
 */
#include "ui/dialogs/new_folder_dialog.h"

#include "core/library/library_names.h"
#include "ui/dialogs/alerts.h"

namespace velmora
{

NewFolderNameValidator::NewFolderNameValidator(juce::String parentFolder, ModalOwner* owner)
    : parentFolder_(std::move(parentFolder)), owner_(owner)
{
}

void NewFolderNameValidator::validate(juce::Component* dialog, const juce::String& name,
                                      ValidatorConfirmation& confirmation)
{
    // A refusal leaves `confirmation` uncalled. The disk is looked at last, so only a usable name
    // is joined to the parent; a plain file of that name refuses it too.
    if (name.isEmpty())
        showOkAlert(kWarningIcon, "Please specify a name for this folder.", nullptr, dialog,
                    owner_);
    else if (!library::isUsableName(name))
        showOkAlert(kWarningIcon, library::kInvalidLettersMessage, nullptr, dialog, owner_);
    else if (juce::File(parentFolder_ + "/" + name).exists())
        showOkAlert(kWarningIcon,
                    "A folder with that name already exists. Please choose another name.", nullptr,
                    dialog, owner_);
    else
        confirmation.confirm();
}

FolderNameDialogClosedCallback::FolderNameDialogClosedCallback(
    GenericNameDialog* dialog, juce::String parentFolder, juce::Component* alertComponent,
    std::function<void(const juce::File&)> action, ModalOwner* owner)
    : dialog_(dialog), parentFolder_(std::move(parentFolder)), alertComponent_(alertComponent),
      action_(std::move(action)), owner_(owner)
{
}

void FolderNameDialogClosedCallback::dialogClosed(bool ok)
{
    // The name is read from the dialog, so a deleted dialog leaves nothing to create.
    if (!ok || dialog_ == nullptr)
        return;
    const juce::File folder = juce::File(parentFolder_).getChildFile(dialog_->getName());
    // Creating a folder that exists by now counts as success, and missing parents are created too.
    if (!folder.createDirectory())
    {
        showOkAlert(kWarningIcon,
                    "Folder could not be created. Please ensure that you have permission to "
                    "create this folder.",
                    nullptr, alertComponent_.getComponent(), owner_);
        return;
    }
    // Calling an empty `std::function` would throw.
    if (action_)
        action_(folder);
}

void showNewFolderDialog(const juce::String& parentFolder, juce::Component* alertComponent,
                         double scale, std::function<void(const juce::File&)> action,
                         ModalOwner* owner)
{
    auto dialog = GenericNameDialog::create(
        {}, std::make_unique<NewFolderNameValidator>(parentFolder, owner), "Name:");
    // The callback takes its pointer before the dialog is moved into the window below.
    auto callback = std::make_shared<FolderNameDialogClosedCallback>(
        dialog.get(), parentFolder, alertComponent, std::move(action), owner);
    showModalDialog("New Folder Name", std::move(dialog), std::move(callback),
                    juce::Colour(kDialogBackground), true, kCloseButtonOnly, scale, owner);
}

} // namespace velmora
