#pragma once

#include "base/broadcasters/async_broadcaster.h"
#include "base/broadcasters/broadcaster.h"
#include "base/listener_list.h"
#include "core/interfaces/editor_updates.h"
#include "core/interfaces/parameter_change_listener.h"
#include "core/interfaces/popup_dialog_controller.h"
#include "core/interfaces/ui_command_handler.h"
#include "core/midi/mapping_config_change_detector.h"
#include "core/parameters/parameter_change_forwarder.h"
#include "core/parameters/parameter_change_poller.h"
#include "editor/partsets/partset_popups.h"
#include "ui/dialogs/controller_change_queue.h"
#include "ui/dialogs/modal_owner.h"
#include "ui/views/paint_me_later.h"
#include "ui/widgets/widget_factory.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace velmora
{

class BlockColourWidget;
class BigLabel;
class CommandButton;
class CPUMeterWidget;
class HeaderComponent;
class MidiIndicator;
class ModifiedFlag;
class PartsetPopups;
class PluginCore;
class PresetManagerComponent;
class ProcessCoreCallback;
class UndoHandler;
class PresetAttributes;
class PresetManagerModel;
class ProgramNameComponent;
class UndoRedoButton;

/// The base of the plug-in's editor window: 600 by 300 logical pixels times a zoom of 0.5 to
/// 4.0. All logical geometry lives in the body, a 600 by 300 child that carries the zoom as a
/// transform. The editor connects the processor's interfaces and broadcasters to the widgets,
/// owns the widget factory and the controller-change queue, builds the header and footer, runs
/// the UI tick, and handles the keys, the zoom, its own command ids and the popups. Products
/// derive from it, create their controls through `createWidget` and fill the hooks.
///
/// Parameter values reach the widgets by polling when the processor's parameter broadcaster
/// fires, never by a call from the audio thread. Message thread only.
class EditorBase : public juce::AudioProcessorEditor,
                   public juce::ChangeListener,
                   public Broadcaster::Listener,
                   public AsyncBroadcaster::Listener,
                   public UICommandHandler,
                   public PopupDialogController,
                   public EditorUpdates,
                   public juce::Button::Listener,
                   public ParameterChangeListener,
                   public ModalOwner,
                   private juce::Timer
{
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 300;
    static constexpr double kMinScale = 0.5;
    static constexpr double kMaxScale = 4.0;
    static constexpr int kHeaderHeight = 30;
    static constexpr int kFooterHeight = 24;
    /// The first UI tick comes this long after construction, every later one this long after
    /// the previous one.
    static constexpr int kFirstTickMs = 10;
    static constexpr int kTickMs = 33;
    /// The settings key of the zoom, shared by every instance.
    static constexpr const char* kUiScaleKey = "UiScale";

    explicit EditorBase(PluginCore* core);
    ~EditorBase() override;

    double getUiScale() const noexcept { return uiScale_; }
    /// Zooms to `scale` clamped to 0.5 .. 4.0 and resizes the window to match.
    void setUiScale(double scale);
    juce::Component* getBody() noexcept { return body_.get(); }
    /// The product's panel, shown and hidden with the header and footer.
    void setProductPanel(juce::Component* panel) noexcept { productPanel_ = panel; }
    ControllerChangeQueue& getControllerChangeQueue() noexcept { return controllerChanges_; }
    ControllerChangeSink& getControllerChangeSink() override { return controllerChanges_; }

    /// Forwards to the factory; null when the type has no creator or the widget failed.
    Widget* createWidget(int parentId, int typeId, int widgetId, const std::vector<int>& parameters,
                         int x, int y, int width, int height, bool visible);
    WidgetFactory& getWidgetFactory() noexcept { return factory_; }
    const WidgetFactory& getWidgetFactory() const noexcept { return factory_; }

    /// Reads the stored zoom and sizes the window; the product calls it last in its constructor.
    void restoreUiSize();
    /// Applies every queued update record; the tick calls it, and the product once at the end
    /// of its constructor.
    void drainControllerChangeQueue();
    void setControlsVisible(bool visible);

    // juce::Component --------------------------------------------------------------------------
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;

    // Interfaces -------------------------------------------------------------------------------
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void broadcastReceived(Broadcaster& source) override;
    void asyncBroadcastReceived(AsyncBroadcaster& source) override;
    bool handleCommand(int commandId, int arg) override;
    void closePopups(int which, bool commit) override;
    void discardPopups() override;
    bool canShowPopup() override;
    void buttonClicked(juce::Button* button) override;
    void exposedParameterChanged(int index, float value) override;
    void internalParameterChanged(int index, const InternalParameter* value) override;

    // Product hooks ----------------------------------------------------------------------------
    virtual void afterParameterPoll() {}
    /// Command ids the base does not take; true when handled.
    virtual bool handleProductCommand(int commandId, int arg) = 0;
    virtual void beforeExposedParameterChange(int index, float value) = 0;
    virtual void beforeInternalParameterChange(int index, const InternalParameter* value) = 0;
    virtual void afterExposedParameterChange(int /*index*/, float /*value*/) {}
    virtual void afterInternalParameterChange(int /*index*/, const InternalParameter* /*value*/) {}
    /// A program was loaded or changed in the preset model.
    virtual void programChanged() = 0;
    /// Lets the product add items, with command ids as item ids, to the finished "Options" menu.
    virtual void customiseOptionsMenu(juce::PopupMenu& /*menu*/) {}
    virtual bool hasPendingProductChanges() { return false; }
    virtual void presetManagerAboutToOpen(int /*mode*/) {}

    // Header, footer and menus -----------------------------------------------------------------
    bool buildHeader();
    /// False, showing nothing, without the processor's services.
    bool showOptionsMenu();
    bool showMidiMenu();
    static void buildOptionsMenu(juce::PopupMenu& menu);
    static void buildMidiMenu(juce::PopupMenu& menu, bool learning);
    /// The menus' results; nothing once the editor is gone (null) or without a command handler.
    static void handleOptionsMenuResult(int result, EditorBase* editor);
    static void handleMidiMenuResult(int result, EditorBase* editor);
    void openManual();
    void openWebsite();
    void showAboutBox();

    /// The header's and footer's widgets, for the product and for tests.
    struct Header
    {
        std::unique_ptr<HeaderComponent> panel;
        std::unique_ptr<juce::TextButton> newButton;
        std::unique_ptr<CommandButton> previousButton;
        std::unique_ptr<ProgramNameComponent> programName;
        std::unique_ptr<CommandButton> nextButton;
        std::unique_ptr<UndoRedoButton> undoButton;
        std::unique_ptr<UndoRedoButton> redoButton;
        std::unique_ptr<juce::TextButton> abButton;
        std::unique_ptr<juce::TextButton> saveButton;
        std::unique_ptr<juce::TextButton> midiButton;
        std::unique_ptr<juce::TextButton> optionsButton;
        std::unique_ptr<BlockColourWidget> footer; ///< owns the three below
        CPUMeterWidget* cpuMeter = nullptr;
        MidiIndicator* midiIndicator = nullptr;
        BigLabel* statusLabel = nullptr;
    };
    const Header& getHeader() const noexcept { return header_; }
    /// The partset browser and the partset save dialog.
    PartsetPopups& getPartsetPopups() noexcept { return *partsetPopups_; }
    /// Applies what a closing preset manager did: commit keeps it (and, after a save, names
    /// the program after the saved preset), cancel of a load puts the program back as it was
    /// when the manager opened. Restores nothing while popups are discarded.
    void finishPresetManager(PresetManagerComponent& manager, bool commit);
    /// The open modeless manager, or null.
    PresetManagerComponent* getPresetManager() const noexcept { return presetManager_.get(); }
    /// The program as the last popup found it.
    const ProgramSnapshot& getPresetManagerSnapshot() const noexcept { return presetSnapshot_; }

    /// Called on every UI tick; nothing in this product registers one.
    class TickListener
    {
    public:
        virtual ~TickListener() = default;
        virtual void editorTick() = 0;
    };
    /// Not owned; must be removed before it goes.
    void addTickListener(TickListener* listener) { tickListeners_.add(listener); }
    void removeTickListener(TickListener* listener) { tickListeners_.removeAll(listener); }

    /// Runs `show`, which may open a menu, alert or dialog, and remembers what it opened, so
    /// that a closing editor ends exactly the modal components it opened. `deleteOnClose`: the
    /// editor deletes it when it closes (dialogs and alerts); menus belong to JUCE's menu
    /// machinery and are only dismissed.
    void showOwnModal(const std::function<void()>& show, bool deleteOnClose) override;

protected:
    PluginCore* getProcessor() const noexcept { return processor_; }
    /// Ends the modal components the editor opened and closes its popups, committing; the
    /// product calls it before it deletes its panel, the base destructor again.
    void endModalsAndPopups();

    /// Opening and closing the preset manager (mode 0 "Load Preset", 1 "Save Preset", 2 "Edit
    /// MIDI Program Change List") and the partset browser. The preset manager is another
    /// editor layer's; without one these open nothing and report no popup open.
    virtual void openPresetManager(int mode);
    /// Whether the modeless manager is open; a modal one closes through its dialog window.
    virtual bool isPresetManagerOpen() const;
    virtual void closePresetManager(bool commit);
    virtual void openPartsetBrowser(int partsetId);
    virtual bool isPartsetBrowserOpen() const;
    virtual void closePartsetBrowser(bool commit);
    virtual void showPartsetSaveDialog(int partsetId);
    /// True while `discardPopups` closes them: the program they opened on was replaced, so a
    /// closing popup restores nothing.
    bool isDiscardingPopups() const noexcept { return discardingPopups_; }

private:
    class MidiControllerChangeHandler;

    void timerCallback() override;
    void applyRecord(const ControllerChangeRecord& record);
    void showProgramName();
    void applyZoom();
    void saveZoom();
    void resetZoom();
    void endOwnModalComponents();

    PluginCore* processor_;
    ParameterChangeForwarder forwarder_;
    ControllerChangeQueue controllerChanges_;
    WidgetCreatorMap creators_;
    ListenerList<TickListener*> tickListeners_;
    double uiScale_ = 1.0;
    std::unique_ptr<juce::Component> body_;
    juce::Component* productPanel_ = nullptr;
    std::unique_ptr<ParameterChangePoller> poller_;
    std::unique_ptr<MappingConfigChangeDetector> mappingDetector_;

    UICommandHandler* commandHandler_ = nullptr;
    ProcessCoreCallback* coreCallback_ = nullptr;
    UndoHandler* undoHandler_ = nullptr;
    PresetManagerModel* model_ = nullptr;
    juce::ChangeBroadcaster* controllerMap_ = nullptr;
    PresetAttributes* attributes_ = nullptr;
    AsyncBroadcaster* parameterBroadcaster_ = nullptr;
    AsyncBroadcaster* stateBroadcaster_ = nullptr;
    ModifiedFlag* modifiedFlag_ = nullptr;

    juce::ComponentBoundsConstrainer constrainer_;
    std::unique_ptr<juce::ResizableCornerComponent> resizer_;
    // The factory goes after the widgets it made (declared before them): the header's widgets
    // are on the header panel, which goes first.
    WidgetFactory factory_;
    Header header_;
    struct OwnModal
    {
        juce::Component::SafePointer<juce::Component> component;
        bool deleteOnClose = false;
    };
    std::vector<OwnModal> ownModals_;
    std::unique_ptr<PaintMeLater> repaintLater_;
    std::unique_ptr<PartsetPopups> partsetPopups_;
    bool discardingPopups_ = false;
    /// Mode of the last opened preset manager, and the program when it opened.
    int popupMode_ = 0;
    bool presetManagerDiscarded_ = false;
    ProgramSnapshot presetSnapshot_;
    std::unique_ptr<PresetManagerComponent> presetManager_;
    std::unique_ptr<PresetManagerComponent> closedPresetManager_;
};

} // namespace velmora
