/*
 * Connects the processor to the widgets and runs the editor's tick, keys, zoom and popups. The
 * constructor takes the processor's services, builds the body and header, then registers the
 * listeners; the destructor undoes this in an order that matters. Parameter broadcasts make the
 * poller run, and changed values go on to the widgets through `forwarder_`. Requests to repaint,
 * show or raise a widget wait in `controllerChanges_` until the tick drains it. The zoom lives in
 * `uiScale_`, which `resized` derives again from the window's width. Without a processor the
 * service pointers stay null, which the handlers here allow for.
 */
#include "editor/editor_base.h"

#include "core/plugin_core.h"
#include "core/presets/modified_flag.h"
#include "core/presets/preset_manager_model.h"
#include "core/presets/preset_navigator.h"
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "core/undo/undo_history.h"
#include "editor/partsets/partset_popups.h"
#include "editor/presets/preset_manager_component.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/modal_dialog.h"
#include "ui/look_and_feel/vex_look_and_feel.h"
#include "ui/views/header_component.h"
#include "ui/views/key_predicates.h"
#include "ui/widgets/command_button.h"
#include "ui/widgets/image_panel.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/meters.h"
#include "ui/widgets/program_name_component.h"
#include "ui/widgets/widget_types.h"

#include <algorithm>

namespace velmora
{

/// Posts a repaint of every control of a parameter whose MIDI binding changed.
class EditorBase::MidiControllerChangeHandler final : public midi::MappingConfigChangeHandler
{
public:
    explicit MidiControllerChangeHandler(ControllerChangeSink& queue) : queue_(queue) {}
    void mappingChanged(int parameterIndex) override
    {
        // Only queued here; the repaint happens when the queue is next drained. With `allWidgets`
        // set, `applyRecord` reads the id as a parameter index, not as a widget id.
        queue_.post(
            {.id = parameterIndex, .kind = ControllerChangeRecord::repaint, .allWidgets = 1});
    }

private:
    // The editor's own queue; the detector that is given this handler is declared after it there
    // and so is destroyed first.
    ControllerChangeSink& queue_;
};

namespace
{

double clampScale(double scale)
{
    return std::clamp(scale, EditorBase::kMinScale, EditorBase::kMaxScale);
}

/// Exactly command+shift+R, the letter in either case.
bool isResetZoomKey(const juce::KeyPress& key)
{
    // The comparison is for equality, so a further modifier such as alt makes it fail. JUCE's
    // command modifier is the ctrl key on Windows and Linux.
    const auto mods = key.getModifiers().withoutMouseButtons();
    return mods == juce::ModifierKeys(juce::ModifierKeys::commandModifier |
                                      juce::ModifierKeys::shiftModifier) &&
           juce::CharacterFunctions::toUpperCase(static_cast<juce::juce_wchar>(key.getKeyCode())) ==
               'R';
}

bool isPlainKey(const juce::KeyPress& key, int keyCode)
{
    return key.getKeyCode() == keyCode &&
           key.getModifiers().withoutMouseButtons().getRawFlags() == 0;
}

} // namespace

EditorBase::EditorBase(PluginCore* core) : juce::AudioProcessorEditor(core), processor_(core)
{
    if (processor_ != nullptr)
    {
        poller_ = std::make_unique<ParameterChangePoller>(*this, *processor_);
        mappingDetector_ = std::make_unique<MappingConfigChangeDetector>(
            processor_->getNumParameters(), processor_->getMidiLearnState(),
            std::make_shared<MidiControllerChangeHandler>(controllerChanges_));
        parameterBroadcaster_ = &processor_->getParameterChangeBroadcaster();
        stateBroadcaster_ = &processor_->getStateBroadcaster();
        modifiedFlag_ = processor_->getModifiedFlag();
    }

    // Alerts, menus and dialog windows stand on the desktop, outside the editor: they draw
    // with the default look-and-feel, which has to be the product's.
    VEXLookAndFeel::installAsDefault();
    setLookAndFeel(VEXLookAndFeel::getInstance());
    setWantsKeyboardFocus(true);

    // The zoom range 0.5 .. 4.0 of the 600 by 300 editor.
    constrainer_.setSizeLimits(kWidth / 2, kHeight / 2, kWidth * 4, kHeight * 4);
    constrainer_.setFixedAspectRatio(2.0);
    setResizable(true, false);
    setConstrainer(&constrainer_);

    partsetPopups_ = std::make_unique<PartsetPopups>(*this, processor_);
    body_ = std::make_unique<juce::Component>();
    body_->setBounds(0, 0, kWidth, kHeight);
    addAndMakeVisible(*body_);

    creators_ = makeWidgetCreators();
    WidgetContext context{.owner = this};
    if (processor_ != nullptr)
    {
        commandHandler_ = processor_;
        coreCallback_ = processor_;
        undoHandler_ = processor_;
        model_ = processor_->getPresetManagerModel();
        controllerMap_ = processor_->getMidiControllerMap();
        attributes_ = &model_->getPresetAttributes();
        context = {.owner = this,
                   .forwarder = &forwarder_,
                   .parameterChanger = processor_,
                   .parameterValues = processor_,
                   .commandHandler = processor_,
                   .processCoreCallback = processor_,
                   .undoHandler = processor_,
                   .actionHandler = processor_,
                   .midiControlConfig = &processor_->getMidiLearnState()};
    }
    factory_.setContext(creators_, context);

    buildHeader();

    if (processor_ != nullptr)
    {
        parameterBroadcaster_->addListener(this);
        stateBroadcaster_->addListener(this);
        // Activity from before the editor existed does not flash the lamp.
        processor_->takeMidiInActivity();
        processor_->takeMidiOutActivity();
        model_->addListener(this);
        attributes_->addChangeListener(this);
        controllerMap_->addChangeListener(this);
    }
    showProgramName();
    startTimer(kFirstTickMs);
    // Made last: until then `resized` finds it null and schedules no delayed repaint.
    repaintLater_ = std::make_unique<PaintMeLater>(this);
}

EditorBase::~EditorBase()
{
    saveZoom();
    // On the disk at once: the next editor, of this instance or another, opens at this zoom.
    if (coreCallback_ != nullptr)
        if (auto* file = dynamic_cast<SettingsFile*>(coreCallback_->getSettings()))
            file->saveIfNeeded();
    if (processor_ != nullptr)
    {
        // Off before the popups close below, so what a committed popup changes no longer calls
        // back into this editor through them.
        attributes_->removeChangeListener(this);
        controllerMap_->removeChangeListener(this);
        model_->removeListener(this);
        parameterBroadcaster_->removeListener(this);
        stateBroadcaster_->removeListener(this);
    }
    // The derived part is already destroyed, so virtual calls made from here reach `EditorBase`'s
    // own versions; a product that overrides the popup functions has to call this itself
    // beforehand.
    endModalsAndPopups();
    stopTimer();
    repaintLater_.reset();
    // The header's widgets go before the factory that knows them, the footer's children with
    // the footer, the header panel last of them.
    header_ = {};
    resizer_.reset();
    setLookAndFeel(nullptr);
}

// Size and zoom ----------------------------------------------------------------------------------

void EditorBase::applyZoom()
{
    // The transform scales drawing and mouse positions alike: at 2.0 a child at logical x 100
    // appears at window x 200 and still works in its own coordinates.
    if (body_ != nullptr)
        body_->setTransform(juce::AffineTransform::scale(static_cast<float>(uiScale_)));
}

void EditorBase::saveZoom()
{
    if (coreCallback_ == nullptr)
        return;
    if (auto* settings = coreCallback_->getSettings())
        settings->setValue(kUiScaleKey, uiScale_);
}

void EditorBase::setUiScale(double scale)
{
    // The casts below cut fractions, and `resized` then derives the zoom from the result: 1.2345
    // asks for 740.7, gets 740 pixels and ends as about 1.2333. `applyZoom` is called here as well
    // because JUCE calls `resized` only when the size changes.
    uiScale_ = clampScale(scale);
    applyZoom();
    setSize(static_cast<int>(kWidth * uiScale_), static_cast<int>(kHeight * uiScale_));
}

void EditorBase::resetZoom()
{
    uiScale_ = 1.0;
    applyZoom();
    setSize(kWidth, kHeight);
}

void EditorBase::restoreUiSize()
{
    // A missing settings object or key gives 1.0; a stored value out of range is clamped in
    // `setUiScale`.
    double stored = 1.0;
    if (coreCallback_ != nullptr)
        if (auto* settings = coreCallback_->getSettings())
        {
            // Another instance's editor may have been zoomed since this one read the file.
            if (auto* file = dynamic_cast<SettingsFile*>(settings))
                file->reload();
            stored = settings->getDoubleValue(kUiScaleKey, 1.0);
        }
    setUiScale(stored);
}

void EditorBase::resized()
{
    if (resizer_ != nullptr)
        resizer_->setBounds(getWidth() - 16, getHeight() - 16, 16, 16);
    // Width alone decides: 900 pixels give 1.5. The constrainer's 2:1 ratio keeps the height in
    // step. A window forced to 3000 pixels gets 4.0, not 5.0.
    uiScale_ = clampScale(getWidth() / static_cast<double>(kWidth));
    applyZoom();
    if (body_ != nullptr)
    {
        if (presetManager_ != nullptr)
            presetManager_->setBounds(body_->getLocalBounds());
        const int width = body_->getWidth();
        const int height = body_->getHeight();
        if (header_.panel != nullptr)
            header_.panel->setBounds(0, 0, width, kHeaderHeight);
        if (header_.footer != nullptr)
        {
            header_.footer->setBounds(0, height - kFooterHeight, width, kFooterHeight);
            // With the footer 600 wide, the status label spans 5 to 499, the meter starts at 505
            // and the indicator spans 568 to 590.
            const int w = header_.footer->getWidth();
            if (header_.midiIndicator != nullptr)
                header_.midiIndicator->setBounds(w - 32, 0, 22, 22);
            if (header_.cpuMeter != nullptr)
                header_.cpuMeter->setTopLeftPosition(w - 95, 0);
            if (header_.statusLabel != nullptr)
                header_.statusLabel->setBounds(5, 0, w - 106, header_.footer->getHeight());
        }
    }
    if (repaintLater_ != nullptr)
        repaintLater_->startTimer(PaintMeLater::kResizeDelayMs);
    saveZoom();
}

void EditorBase::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffd8d8d8));
}

// The UI tick and the update records -------------------------------------------------------------

void EditorBase::timerCallback()
{
    if (parameterBroadcaster_ != nullptr)
        parameterBroadcaster_->dispatchIfChanged();
    factory_.tickAll();
    tickListeners_.forEach([](TickListener* listener) { listener->editorTick(); });
    // Drained after the widgets and listeners have ticked, so that records they post can be
    // applied in this same tick.
    drainControllerChangeQueue();
    // Replaces the first interval of 10 ms by 33 ms and restarts the countdown, so the pause is
    // counted from the end of this tick's work.
    startTimer(kTickMs);
}

void EditorBase::drainControllerChangeQueue()
{
    ControllerChangeRecord record;
    while (controllerChanges_.pop(record))
        applyRecord(record);
    controllerChanges_.mergePending();
}

void EditorBase::applyRecord(const ControllerChangeRecord& record)
{
    switch (record.kind)
    {
    case ControllerChangeRecord::repaint:
        // `id` has two meanings: a parameter index when `allWidgets` is set, where every widget
        // listening to it repaints, otherwise the id of one widget.
        if (record.allWidgets != 0)
        {
            forwarder_.forEach(
                [&record](int index, ParameterValueListener& listener)
                {
                    // The walk is not limited to one parameter, so listeners are filtered here;
                    // the cast skips a listener that is no widget.
                    if (index == record.id)
                        if (auto* widget = dynamic_cast<Widget*>(&listener))
                            widget->repaint();
                });
        }
        else if (auto* widget = factory_.findWidget(record.id))
        {
            widget->repaint();
        }
        break;
    case ControllerChangeRecord::setVisible:
        if (auto* widget = factory_.findWidget(record.id))
            widget->setVisible(record.visible);
        break;
    case ControllerChangeRecord::clearClip:
        // One null test covers both an unknown id and a widget that is not a meter, as
        // `dynamic_cast` of null gives null.
        if (auto* meter = dynamic_cast<VEXVUMeter*>(factory_.findWidget(record.id)))
            meter->resetClip();
        break;
    case ControllerChangeRecord::toFront:
        if (auto* widget = factory_.findWidget(record.id))
            widget->toFront(false);
        break;
    case ControllerChangeRecord::repaintEditor:
        repaint();
        break;
    default:
        break;
    }
}

Widget* EditorBase::createWidget(int parentId, int typeId, int widgetId,
                                 const std::vector<int>& parameters, int x, int y, int width,
                                 int height, bool visible)
{
    return factory_.createWidget(parentId, typeId, widgetId, parameters, x, y, width, height,
                                 visible);
}

// Listeners ---------------------------------------------------------------------------------------

void EditorBase::asyncBroadcastReceived(AsyncBroadcaster& source)
{
    if (&source == parameterBroadcaster_)
    {
        // The product is asked only when the poll found nothing; either answer alone is enough for
        // `afterParameterPoll`.
        const bool changed = poller_ != nullptr && poller_->poll();
        if (changed || hasPendingProductChanges())
            afterParameterPoll();
    }
    else if (&source == stateBroadcaster_)
    {
        // The activity is taken before the lamp is tested, so it is used up even without one.
        // `processor_` needs no test: `stateBroadcaster_` is set only together with it.
        if (processor_->takeMidiInActivity() && header_.midiIndicator != nullptr)
            header_.midiIndicator->flashInput();
        if (processor_->takeMidiOutActivity() && header_.midiIndicator != nullptr)
            header_.midiIndicator->flashOutput();
        // The modified flag is read anew here, which puts the asterisk on or takes it off.
        showProgramName();
    }
}

void EditorBase::exposedParameterChanged(int index, float value)
{
    beforeExposedParameterChange(index, value);
    forwarder_.forwardExposed(index, value);
    afterExposedParameterChange(index, value);
}

void EditorBase::internalParameterChanged(int index, const InternalParameter* value)
{
    beforeInternalParameterChange(index, value);
    forwarder_.forwardInternal(index, value);
    afterInternalParameterChange(index, value);
}

// A changed MIDI binding travels on from here: the detector reports it to its handler, which
// queues a repaint for the next drain.
void EditorBase::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (attributes_ != nullptr && source == attributes_)
        showProgramName();
    else if (controllerMap_ != nullptr && source == controllerMap_ && mappingDetector_ != nullptr)
        mappingDetector_->poll();
}

void EditorBase::broadcastReceived(Broadcaster& source)
{
    if (&source == model_)
        programChanged();
}

void EditorBase::showProgramName()
{
    if (header_.programName == nullptr || attributes_ == nullptr)
        return;
    // A local copy, so the asterisk ("Lead" shown as "Lead*") does not reach the preset's
    // attributes.
    juce::String name = attributes_->getName();
    if (modifiedFlag_ != nullptr && modifiedFlag_->isSet())
        name << "*";
    header_.programName->setProgramName(name);
}

// Keys and commands -------------------------------------------------------------------------------

bool EditorBase::keyPressed(const juce::KeyPress& key)
{
    // Each recognised key returns true even when no handler is there to act on it, so JUCE does
    // not offer it to a parent component.
    if (isResetZoomKey(key))
    {
        resetZoom();
        return true;
    }
    if (isSaveKey(key))
    {
        if (commandHandler_ != nullptr)
            commandHandler_->handleCommand(1022, 0);
        return true;
    }
    if (isOpenKey(key))
    {
        if (commandHandler_ != nullptr)
            commandHandler_->handleCommand(1021, 0);
        return true;
    }
    if (isPlainKey(key, juce::KeyPress::escapeKey))
    {
        closePopups(0, false);
        return true;
    }
    if (isPlainKey(key, juce::KeyPress::returnKey))
    {
        closePopups(0, true);
        return true;
    }
    if (isUndoKey(key))
    {
        if (undoHandler_ != nullptr)
            undoHandler_->undo();
        return true;
    }
    if (isRedoKey(key))
    {
        if (undoHandler_ != nullptr)
            undoHandler_->redo();
        return true;
    }
    return false;
}

bool EditorBase::handleCommand(int commandId, int arg)
{
    // A `break` leads to `handleProductCommand`, which therefore also gets a base id that was
    // refused because a modal component is open.
    switch (commandId)
    {
    case 1014:
        if (!canShowPopup())
            break;
        closePopups(0, false);
        showAboutBox();
        return true;
    case 1016:
        openManual();
        return true;
    case 1019:
        openWebsite();
        return true;
    case 1021:
    {
        if (!canShowPopup())
            break;
        // Read before the close, which would make it false: the command toggles, and a second one
        // only closes.
        const bool wasOpen = isPresetManagerOpen();
        closePopups(0, true);
        if (!wasOpen)
            openPresetManager(0);
        return true;
    }
    case 1022:
    case 1023:
        if (!canShowPopup())
            break;
        // No toggle here: an open manager is closed with commit and one is opened again in mode 1
        // or 2.
        closePopups(0, true);
        openPresetManager(commandId == 1022 ? 1 : 2);
        return true;
    case 1024:
    {
        const bool wasOpen = isPartsetBrowserOpen();
        closePopups(0, true);
        // Tested after closing, so the popups are closed even when a modal component keeps the
        // browser from opening; the command counts as handled either way.
        if (!wasOpen && canShowPopup())
            openPartsetBrowser(arg);
        return true;
    }
    case 1025:
        closePopups(0, true);
        if (canShowPopup())
            showPartsetSaveDialog(arg);
        return true;
    default:
        break;
    }
    return handleProductCommand(commandId, arg);
}

// Popups ------------------------------------------------------------------------------------------

bool EditorBase::canShowPopup()
{
    // The count covers the whole process, so a dialog of another instance in it blocks as well.
    // Modeless popups are not counted.
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
}

void EditorBase::closePopups(int which, bool commit)
{
    // `which` 0 means both popups, 1 the preset manager, 2 the partset browser.
    if ((which == 0 || which == 1) && isPresetManagerOpen())
    {
        closePresetManager(commit);
        setControlsVisible(true);
    }
    if ((which == 0 || which == 2) && isPartsetBrowserOpen())
        closePartsetBrowser(commit);
}

void EditorBase::setControlsVisible(bool visible)
{
    if (productPanel_ != nullptr)
        productPanel_->setVisible(visible);
    if (header_.panel != nullptr)
        header_.panel->setVisible(visible);
    if (header_.footer != nullptr)
        header_.footer->setVisible(visible);
}

void EditorBase::discardPopups()
{
    // Set before `closePopups`, which reaches the test of it in `closePartsetBrowser`, and cleared
    // right after. `presetManagerDiscarded_` stays set beyond this call.
    discardingPopups_ = true;
    // A modal manager is left to its user, but whatever it ends with applies no more.
    presetManagerDiscarded_ = true;
    closePopups(0, false);
    discardingPopups_ = false;
}

void EditorBase::openPartsetBrowser(int partsetId)
{
    partsetPopups_->openBrowser(partsetId, productPanel_, body_.get());
}

bool EditorBase::isPartsetBrowserOpen() const
{
    return partsetPopups_->isBrowserOpen();
}

void EditorBase::closePartsetBrowser(bool commit)
{
    if (discardingPopups_)
        partsetPopups_->discardBrowser();
    else
        partsetPopups_->closeBrowser(commit);
}

void EditorBase::showPartsetSaveDialog(int partsetId)
{
    partsetPopups_->showSaveDialog(partsetId, uiScale_);
}

void EditorBase::endModalsAndPopups()
{
    endOwnModalComponents();
    closePopups(0, true);
}

void EditorBase::showOwnModal(const std::function<void()>& show, bool deleteOnClose)
{
    // What closed meanwhile is forgotten, so that the list holds what is open.
    std::erase_if(ownModals_, [](const OwnModal& own) { return own.component == nullptr; });
    auto& modals = *juce::ModalComponentManager::getInstance();
    // Counted on both sides of `show` because it may open nothing. When the count goes from 1 to
    // 2, the component at index 0, the newest, is recorded.
    const int before = modals.getNumModalComponents();
    show();
    if (modals.getNumModalComponents() > before)
        if (auto* opened = modals.getModalComponent(0))
            ownModals_.push_back({opened, deleteOnClose});
}

void EditorBase::endOwnModalComponents()
{
    // Newest first. Whatever is inside the editor (a typed entry) belongs to its widget and
    // only leaves its modal state; the windows the editor opened go with it. Another
    // instance's modal components stay as they are.
    auto& modals = *juce::ModalComponentManager::getInstance();
    // Collected first, since ending a modal state shortens the list being indexed and would make
    // the loop skip entries.
    std::vector<juce::Component*> inside;
    for (int i = 0; i < modals.getNumModalComponents(); ++i) // index 0 is the newest
        if (auto* component = modals.getModalComponent(i);
            component != nullptr && isParentOf(component))
            inside.push_back(component);
    for (auto* component : inside)
        component->exitModalState(0);
    for (auto it = ownModals_.rbegin(); it != ownModals_.rend(); ++it)
    {
        // Null means it is already deleted, perhaps along with one ended earlier in this loop.
        juce::Component* component = it->component.getComponent();
        if (component == nullptr)
            continue;
        // False asks for modal at any depth, not just in front, so one that lies under another
        // instance's dialog is ended too.
        if (component->isCurrentlyModal(false))
            component->exitModalState(0);
        // The modal machinery owned it; deleted now, its modal item forgets it and calls no
        // dialog callback.
        if (it->deleteOnClose)
            delete component;
        else
            component->setVisible(false);
    }
    ownModals_.clear();
}

} // namespace velmora
