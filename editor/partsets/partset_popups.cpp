/*
 * Runs the two partset popups of the editor: a browser for trying out partsets and a dialog for
 * saving the current values as one. Opening the browser records a program snapshot and an undo
 * mark, and closing it either stores the deleted factory ids or goes back to that record. Saving
 * passes through two objects that share one folder: the validator decides whether the dialog may
 * close with a name, then the closed callback writes the file. Both paths look up the partset's
 * record in the registry first and do nothing when it is unknown.
 */
#include "editor/partsets/partset_popups.h"

#include "base/files/file_replace.h"
#include "base/xml/xml_text.h"
#include "core/library/file_system.h"
#include "core/library/library_names.h"
#include "core/library/preset_id.h"
#include "core/plugin_core.h"
#include "core/presets/preset_manager_model.h"
#include "core/undo/undo_history.h"
#include "editor/editor_base.h"
#include "editor/partsets/partset_browser.h"
#include "editor/partsets/partset_list.h"

#include <stdexcept>

namespace velmora
{

// Save dialog ------------------------------------------------------------------------------------

void PartsetNameValidator::validate(juce::Component* dialog, const juce::String& name,
                                    ValidatorConfirmation& confirmation)
{
    if (name.isEmpty())
    {
        // Returning without calling confirm() is what refuses the name; the dialog is the alert's
        // parent and stays open for another try.
        showOkAlert(kWarningIcon, "Please specify a name for this partset.", nullptr, dialog,
                    owner_);
        return;
    }
    if (!library::isUsableName(name))
    {
        showOkAlert(kWarningIcon, library::kInvalidLettersMessage, nullptr, dialog, owner_);
        return;
    }
    // With an empty folder there is nothing to look up, so the name is confirmed here and
    // dialogClosed() reports the failure.
    if (folder_.isNotEmpty() && juce::File(folder_).getChildFile(name + ".xml").exists())
    {
        // The answer arrives later through Callback, which keeps a reference to the confirmation,
        // so the confirmation must outlive the alert.
        showYesNoAlert(kQuestionIcon,
                       "A partset with that name already exists. Do you want to replace it?",
                       std::make_unique<Callback>(confirmation), dialog, owner_);
        return;
    }
    confirmation.confirm();
}

void PartsetNameValidator::Callback::alertClosed(int result)
{
    if (result == 1)
        confirmation_.confirm();
}

PartsetNameDialogClosedCallback::PartsetNameDialogClosedCallback(GenericNameDialog* dialog,
                                                                 juce::String folder,
                                                                 PartsetInfo partset,
                                                                 PresetManagerModel* model)
    : dialog_(dialog), folder_(std::move(folder)), partset_(std::move(partset)), model_(model)
{
}

void PartsetNameDialogClosedCallback::dialogClosed(bool ok)
{
    // Cancel, a dialog already destroyed (the SafePointer is then null) and a missing model end
    // quietly; the failures further down throw.
    if (!ok || dialog_ == nullptr || model_ == nullptr)
        return;
    const juce::String name = dialog_->getName();
    const auto failed = []
    {
        return std::runtime_error("Partial preset could not be saved because Velmora cannot "
                                  "write to the specified file.");
    };
    // The validator accepted the name; a name that is no file name of its own never becomes a
    // path, whoever calls.
    if (folder_.isEmpty() || !library::isUsableName(name))
        throw failed();
    // The folder is created only now, at the first save of its kind, since userFolder() merely
    // names it.
    const juce::File folder(folder_);
    if (!folder.isDirectory() && !folder.createDirectory().wasOk())
        throw failed();
    // Parsing the model's text before writing means that text which is not well-formed XML never
    // reaches the file: the save fails and an existing "Lead.xml" is left alone.
    const auto document = parseXml(model_->writePartset(partset_, name));
    if (document == nullptr)
        throw failed();
    const juce::String text = toDocumentText(*document);
    // The older file is replaced only by a complete, checked one.
    if (!replaceFile(folder.getChildFile(name + ".xml"), text).wasOk())
        throw failed();
}

// Popups -----------------------------------------------------------------------------------------

PartsetPopups::PartsetPopups(EditorBase& editor, PluginCore* processor)
    : editor_(editor), processor_(processor)
{
}

// Defined here because the unique_ptr member needs the complete PartsetBrowserComponent to delete
// it, and the header only declares that class.
PartsetPopups::~PartsetPopups() = default;

juce::String PartsetPopups::partsetFolder(PluginCore& processor, const PartsetInfo& partset)
{
    auto* fileSystem = processor.getFileSystem();
    if (fileSystem == nullptr)
        return {};
    const juce::File folder = partsetlist::userFolder(*fileSystem, partset.name);
    return folder == juce::File() ? juce::String() : folder.getFullPathName();
}

bool PartsetPopups::openBrowser(int partsetId, juce::Component* panel, juce::Component* host)
{
    // A host that does not contain the panel could not show the browser at the panel's position,
    // so the panel itself takes its place.
    if (host == nullptr || (host != panel && !host->isParentOf(panel)))
        host = panel;
    if (processor_ == nullptr || panel == nullptr || browser_ != nullptr)
        return true;
    PartsetInfo record;
    auto& registry = *processor_->getPartsetRegistry();
    try
    {
        record = registry.getPartset(partsetId);
    }
    catch (const std::runtime_error&)
    {
        return true;
    }
    // Snapshot and mark are taken together, after the lookup and before the browser exists, so
    // that cancelling undoes whatever the browser applied and an unknown id leaves the earlier
    // snapshot untouched.
    snapshot_ = processor_->takeProgramSnapshot();
    processor_->getUndoHistory()->setMark();

    const juce::StringArray deleted = registry.getDeletedFactoryPartsets(record.name);
    const juce::String factory = registry.getFactoryPartsetsXml(record.name);
    browser_ = std::make_unique<PartsetBrowserComponent>(record, deleted, factory, partsetId,
                                                         &editor_, processor_,
                                                         processor_->getFileSystem(), &editor_);
    // The record's two numbers are the browser's position on the panel, not its size. The
    // browser keeps its size in the host's units and is moved up or left as far as it must to
    // show whole.
    const auto at =
        host->getLocalPoint(panel, juce::Point<int>(record.getWidth(), record.getHeight()));
    auto bounds =
        juce::Rectangle<int>(PartsetBrowserComponent::kWidth, PartsetBrowserComponent::kHeight)
            .withPosition(at);
    // For example, a browser 300 wide placed at x = 700 in a host 800 wide moves to x = 500.
    bounds = bounds.constrainedWithin(host->getLocalBounds());
    browser_->setBounds(bounds);
    // The host only displays the browser; browser_ owns it, and destroying it also takes it off
    // the host.
    host->addAndMakeVisible(*browser_);
    return true;
}

void PartsetPopups::closeBrowser(bool commit)
{
    if (browser_ == nullptr)
        return;
    // Gone first, so that whatever the closing triggers finds no browser open.
    const std::unique_ptr<PartsetBrowserComponent> browser = std::move(browser_);
    if (commit)
    {
        // The local pointer keeps the browser alive until this method returns, so its record and
        // deleted ids can still be read.
        const PartsetInfo record = browser->getPartsetInfo();
        processor_->getPartsetRegistry()->setDeletedFactoryPartsets(
            record.name, browser->getDeletedFactoryPartsets());
        return;
    }
    processor_->restoreProgram(snapshot_, PluginCore::UndoRestore::toMark);
}

void PartsetPopups::discardBrowser()
{
    browser_.reset();
}

void PartsetPopups::showSaveDialog(int partsetId, double scale)
{
    if (processor_ == nullptr)
        return;
    PartsetInfo record;
    try
    {
        record = processor_->getPartsetRegistry()->getPartset(partsetId);
    }
    catch (const std::runtime_error&)
    {
        return;
    }
    const juce::String folder = partsetFolder(*processor_, record);
    auto dialog = GenericNameDialog::create(
        {}, std::make_unique<PartsetNameValidator>(folder, &editor_), "Name:");
    // The callback needs the dialog's address, so it is built before the dialog is moved into
    // showModalDialog(). It gets the same folder as the validator, so the file checked for
    // replacement is the file written.
    auto callback = std::make_shared<PartsetNameDialogClosedCallback>(
        dialog.get(), folder, record, processor_->getPresetManagerModel());
    showModalDialog("Save Partial Preset", std::move(dialog), std::move(callback),
                    juce::Colour(kDialogBackground), true, kCloseButtonOnly, scale, &editor_);
}

} // namespace velmora
