// The preset manager as a popup of the editor: opening it in one of its three modes, inside the
// editor's body or in a dialog window of its own, and applying what it did when it closes.

#include "core/plugin_core.h"
#include "core/presets/preset_attributes.h"
#include "core/presets/preset_manager_model.h"
#include "core/presets/preset_navigator.h"
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "core/undo/undo_history.h"
#include "editor/editor_base.h"
#include "editor/presets/preset_manager_component.h"
#include "ui/dialogs/modal_dialog.h"

namespace velmora
{

namespace
{

/// Closes a modal preset manager through the editor once its dialog window is dismissed.
class PresetManagerModalCloseCallback final : public ModalDialogCallback
{
public:
    PresetManagerModalCloseCallback(EditorBase& editor, PresetManagerComponent& manager)
        : editor_(&editor), manager_(&manager)
    {
    }

    void dialogClosed(bool ok) override
    {
        if (editor_ != nullptr && manager_ != nullptr)
            editor_->finishPresetManager(*manager_, ok);
    }

private:
    juce::Component::SafePointer<EditorBase> editor_;
    juce::Component::SafePointer<PresetManagerComponent> manager_;
};

} // namespace

void EditorBase::openPresetManager(int mode)
{
    presetManagerAboutToOpen(mode);
    if (processor_ == nullptr || presetManager_ != nullptr)
        return;
    presetSnapshot_ = processor_->takeProgramSnapshot();
    popupMode_ = mode;
    presetManagerDiscarded_ = false;
    processor_->getUndoHistory()->saveSnapshot();

    // Another instance may have changed the favourites or the author since this one read them.
    auto* settings = processor_->getSettings();
    if (auto* file = dynamic_cast<SettingsFile*>(settings))
        file->reload();
    const bool modal = mode == 1 || settings::getModalPresetBrowser(settings);

    PresetManagerComponent::Setup setup;
    setup.mode = static_cast<PresetManagerMode>(juce::jlimit(0, 2, mode));
    setup.modal = modal;
    setup.programXml = presetSnapshot_.programXml;
    setup.popupController = this;
    setup.presetLoader = processor_;
    setup.presetFileWriter = processor_->getPresetFileWriter();
    setup.factoryBank = processor_->getFactoryBank();
    setup.fileSystem = processor_->getFileSystem();
    setup.lastBrowsedId = processor_->lastBrowsedId;
    setup.currentPresetId = presetSnapshot_.presetId;
    setup.bankText = model_->getHostBankText();
    setup.midiTable = model_->getMidiProgramTable();
    setup.settings = settings;
    setup.dialogScale = uiScale_;
    setup.modalOwner = this;
    auto manager = std::make_unique<PresetManagerComponent>(std::move(setup));

    if (modal)
    {
        static constexpr const char* titles[] = {"Load Preset", "Save Preset",
                                                 "Edit MIDI Program Change List"};
        manager->setSize(PresetManagerComponent::kModalWidth, PresetManagerComponent::kModalHeight);
        const juce::String title =
            juce::String(titles[juce::jlimit(0, 2, mode)]) + " (" + attributes_->getName() + ")";
        auto callback = std::make_shared<PresetManagerModalCloseCallback>(*this, *manager);
        showModalDialog(title, std::move(manager), callback, juce::Colour(kDialogBackground), true,
                        kCloseButtonOnly, uiScale_, this);
        return;
    }
    setControlsVisible(false);
    presetManager_ = std::move(manager);
    presetManager_->setBounds(body_->getLocalBounds());
    body_->addAndMakeVisible(*presetManager_);
}

bool EditorBase::isPresetManagerOpen() const
{
    return presetManager_ != nullptr;
}

void EditorBase::closePresetManager(bool commit)
{
    if (presetManager_ == nullptr)
        return;
    // Off the body first, so that nothing reaches it while the program changes.
    auto manager = std::move(presetManager_);
    body_->removeChildComponent(manager.get());
    finishPresetManager(*manager, commit);
    // The manager may be closing from its own button or key: it goes once that call has
    // returned, and at the latest with the editor, before the processor whose settings it
    // writes.
    closedPresetManager_ = std::move(manager);
    juce::MessageManager::callAsync(
        [editor = juce::Component::SafePointer<EditorBase>(this)]
        {
            if (editor != nullptr)
                editor->closedPresetManager_.reset();
        });
}

void EditorBase::finishPresetManager(PresetManagerComponent& manager, bool commit)
{
    if (processor_ == nullptr)
        return;
    // The host replaced the program: what the manager did and what it opened on are gone.
    if (discardingPopups_ || presetManagerDiscarded_)
        return;
    const int mode = popupMode_;
    if (commit)
    {
        processor_->lastBrowsedId = manager.getSelectedFolderId();
        if (mode == 1)
            presetSnapshot_.presetId = manager.getSavedPresetId();
    }
    presetSnapshot_.programXml = manager.getProgramXml();
    auto* settings = processor_->getSettings();
    if (mode == 1 && commit && manager.isAuthorChanged() && settings != nullptr)
        settings::setAuthor(settings, manager.getAuthorText());
    if (mode == 0 && !commit)
        processor_->restoreProgram(presetSnapshot_, PluginCore::UndoRestore::savedCopy);
    if (!commit)
        return;
    if (mode == 0)
        if (auto* navigator = processor_->getPresetNavigator())
            navigator->setSiblingList(manager.getFoundPresetIds());
    processor_->keepFromPopup(presetSnapshot_,
                              [&]
                              {
                                  if (mode == 0 || mode == 1)
                                      model_->clearCompareSnapshot();
                                  if (mode == 1)
                                  {
                                      attributes_->setName(manager.getNameText());
                                      attributes_->setPresetId(manager.getSavedPresetId());
                                      // A/B now compares with the document as written, with its new
                                      // name, author, tags and notes; the modified flag stays as
                                      // the values left it.
                                      const juce::String written =
                                          model_->getPresetXmlText(manager.getSavedPresetId());
                                      model_->setLoadedProgramXml(
                                          written.isNotEmpty() ? written : manager.getProgramXml());
                                  }
                                  if (mode == 2)
                                  {
                                      model_->setMidiProgramTable(manager.getMidiProgramTable());
                                      if (model_->isMidiProgramChangeEnabled())
                                          processor_->notifyLoaderThread();
                                  }
                              });
    // The table is the user's; only a preset chosen here that carries a list of its own
    // replaces it.
    if (mode == 0)
        processor_->keepChosenPreset(presetSnapshot_);
}

} // namespace velmora
