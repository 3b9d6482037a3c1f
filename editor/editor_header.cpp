// The header bar, the footer, the "Options" and "MIDI" menus and the commands that leave the
// plug-in (the manual, the maker's website, the About box).

#include "core/plugin_core.h"
#include "editor/editor_base.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/resources/font_holder.h"
#include "ui/resources/recoloured_icon.h"
#include "ui/views/header_component.h"
#include "ui/widgets/command_button.h"
#include "ui/widgets/image_panel.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/meters.h"
#include "ui/widgets/program_name_component.h"
#include "ui/widgets/widget_types.h"

#ifndef VELMORA_MAKER_URL
// Takes effect only when the build has not defined the macro itself, so openWebsite() can be
// pointed elsewhere from the build settings.
#define VELMORA_MAKER_URL "https://tavrin.example"
#endif

namespace velmora
{

namespace
{

/// The menus' item ids.
namespace item
{
// The two menus reuse the same numbers: 2 is "About..." in one and "Stop MIDI Learn" in the other.
// That works because each menu has its own result handler. Zero must stay unused, since JUCE
// reports it for a menu dismissed without a choice.
constexpr int kAbout = 2;
constexpr int kWebsite = 3;
constexpr int kDefaultSize = 6;
constexpr int kFirstZoom = 7; ///< 50 %
constexpr int kLastZoom = 22; ///< 200 %
constexpr int kStartLearn = 1;
constexpr int kStopLearn = 2;
constexpr int kEditProgramChanges = 3;
} // namespace item

/// A widget the factory made without a parent is its caller's; one of another type is dropped.
template <typename W> std::unique_ptr<W> adopt(Widget* made)
{
    // Ownership is taken before the type test, so a widget of the wrong type is destroyed on
    // return. A null pointer also fails the cast and gives null.
    std::unique_ptr<Widget> owned(made);
    if (dynamic_cast<W*>(owned.get()) == nullptr)
        return nullptr;
    // Releasing only after the cast has succeeded means exactly one pointer owns the widget at the
    // end.
    return std::unique_ptr<W>(static_cast<W*>(owned.release()));
}

/// The arrow's three looks: the icon group light in the normal and hover copies, lighter when
/// pressed. A missing icon leaves the button undrawn.
std::unique_ptr<CommandButton::Painter> makeArrowPainter(const juce::String& path)
{
    try
    {
        // The icon is loaded three times because the painter takes ownership of a separate
        // drawable for each state, even where two share a colour.
        auto normal = loadRecolouredIcon(path, juce::Colour(0xffd7d6d6));
        auto over = loadRecolouredIcon(path, juce::Colour(0xffd7d6d6));
        auto down = loadRecolouredIcon(path, juce::Colour(0xfff3f2f2));
        // All three looks or none: a partial set is discarded.
        if (normal == nullptr || over == nullptr || down == nullptr)
            return nullptr;
        return std::make_unique<CommandButton::SVGPainter>(std::move(normal), std::move(over),
                                                           std::move(down));
    }
    catch (const std::exception& e)
    {
        DBG(e.what());
        return nullptr;
    }
}

// The button keeps a plain pointer to the listener, so the listener must stay alive for as long as
// the button can be clicked. With keyboard focus refused, a click on it does not take the focus
// from another component.
std::unique_ptr<juce::TextButton> makeTextButton(const juce::String& text,
                                                 juce::Button::Listener* listener)
{
    auto button = std::make_unique<juce::TextButton>(text);
    button->setWantsKeyboardFocus(false);
    button->addListener(listener);
    return button;
}

} // namespace

// Builds the bar from left to right, then the footer, then the resize corner; body_ must exist
// beforehand. Widgets created with parent 0 are adopted into header_ and placed by hand, while the
// footer's contents name the footer as their parent. The result is true even when some factory
// widgets could not be made, so those members have to be tested before use.
bool EditorBase::buildHeader()
{
    auto& h = header_;
    h.panel = std::make_unique<HeaderComponent>();
    h.panel->setBounds(0, 0, kWidth, kHeaderHeight);
    body_->addAndMakeVisible(*h.panel);

    // Positions are fixed numbers, so widening one control means moving those to its right. This
    // button ends at 5 + 52 = 57 and the arrow after it starts at 61.
    h.newButton = makeTextButton("New", this);
    h.newButton->setBounds(5, 4, 52, 23);
    h.panel->addAndMakeVisible(*h.newButton);

    h.previousButton = adopt<CommandButton>(
        createWidget(0, widgettype::kCommandButton, 1001, {}, 61, 6, 11, 18, true));
    if (h.previousButton != nullptr)
    {
        h.previousButton->setPainter(makeArrowPainter("framework/prev.svg"));
        h.panel->addAndMakeVisible(*h.previousButton);
    }

    h.programName = std::make_unique<ProgramNameComponent>(commandHandler_);
    h.programName->setBounds(75, 5, 160, 20);
    h.panel->addAndMakeVisible(*h.programName);

    h.nextButton = adopt<CommandButton>(
        createWidget(0, widgettype::kCommandButton, 1002, {}, 239, 6, 11, 18, true));
    if (h.nextButton != nullptr)
    {
        h.nextButton->setPainter(makeArrowPainter("framework/next.svg"));
        h.panel->addAndMakeVisible(*h.nextButton);
    }

    h.undoButton = adopt<UndoRedoButton>(
        createWidget(0, widgettype::kUndoRedoButton, 1026, {}, 258, 7, 0, 0, true));
    if (h.undoButton != nullptr)
        h.panel->addAndMakeVisible(*h.undoButton);
    h.redoButton = adopt<UndoRedoButton>(
        createWidget(0, widgettype::kUndoRedoButton, 1027, {}, 280, 7, 0, 0, true));
    if (h.redoButton != nullptr)
    {
        // Undo and redo are the same widget type; this flag and the id 1027 set the redo button
        // apart.
        h.redoButton->setRedo(true);
        h.panel->addAndMakeVisible(*h.redoButton);
    }

    h.abButton = makeTextButton("A/B", this);
    h.abButton->setBounds(302, 4, 52, 23);
    h.panel->addAndMakeVisible(*h.abButton);
    h.saveButton = makeTextButton("Save", this);
    h.saveButton->setBounds(356, 4, 52, 23);
    h.panel->addAndMakeVisible(*h.saveButton);
    h.midiButton = makeTextButton("MIDI", this);
    h.midiButton->setBounds(416, 4, 52, 23);
    h.panel->addAndMakeVisible(*h.midiButton);
    h.optionsButton = makeTextButton("Options", this);
    h.optionsButton->setBounds(470, 4, 62, 23);
    h.panel->addAndMakeVisible(*h.optionsButton);

    // The footer lies on the body, not on the header panel. It spans y 276 to 276 + 24 = 300 and
    // must be created before its contents, which refer to it by its id 1000.
    h.footer = adopt<BlockColourWidget>(
        createWidget(0, widgettype::kBlockColourWidget, 1000, {}, 1, 276, 598, 24, true));
    if (h.footer != nullptr)
    {
        body_->addAndMakeVisible(*h.footer);
        // These three are plain pointers, not adopted ones, because the widgets are created under
        // a parent. A widget of another type leaves the pointer null.
        h.cpuMeter = dynamic_cast<CPUMeterWidget*>(
            createWidget(1000, widgettype::kCpuMeter, 1011, {}, 0, 0, 0, 0, true));
        h.midiIndicator = dynamic_cast<MidiIndicator*>(
            createWidget(1000, widgettype::kMidiIndicator, 1028, {}, 0, 0, 0, 0, true));
        h.statusLabel = dynamic_cast<BigLabel*>(
            createWidget(1000, widgettype::kBigLabel, 1013, {}, 0, 0, 0, 0, true));
        if (h.statusLabel != nullptr)
        {
            h.statusLabel->setJustification(juce::Justification::centredLeft);
            h.statusLabel->setFont(sharedFontOrDefault(&FontHolder::getRegular));
            h.statusLabel->setColour(juce::Colour(0xff202020));
        }
    }

    // The corner is a child of the editor itself rather than of the body. It holds the constrainer
    // by pointer, so the constrainer must outlive it.
    resizer_ = std::make_unique<juce::ResizableCornerComponent>(this, &constrainer_);
    addAndMakeVisible(*resizer_);
    return true;
}

// The order of the tests matters: the two menus come before the check for a command handler, so
// they still open without one. The branches after that check may use the handler freely.
void EditorBase::buttonClicked(juce::Button* button)
{
    const auto& h = header_;
    if (button == h.optionsButton.get())
        showOptionsMenu();
    else if (button == h.midiButton.get())
        showMidiMenu();
    else if (commandHandler_ == nullptr)
        return;
    else if (button == h.newButton.get())
        commandHandler_->handleCommand(1003, 0);
    else if (button == h.abButton.get())
        commandHandler_->handleCommand(1020, 0);
    else if (button == h.saveButton.get())
        commandHandler_->handleCommand(1022, 0);
}

// Menus -------------------------------------------------------------------------------------------

void EditorBase::buildOptionsMenu(juce::PopupMenu& menu)
{
    juce::PopupMenu zoom;
    zoom.addItem(item::kDefaultSize, "Default size");
    zoom.addSeparator();
    // The label is computed from the id: 7 gives 50 %, 12 gives 50 + 10 * 5 = 100 % and 22 gives
    // 200 %. handleOptionsMenuResult() repeats the same sum as a factor, so both must change
    // together.
    for (int r = item::kFirstZoom; r <= item::kLastZoom; ++r)
        zoom.addItem(r, juce::String(50 + 10 * (r - item::kFirstZoom)) + "%");
    menu.addSubMenu("Zoom", zoom, true);
    menu.addSeparator();
    menu.addItem(item::kWebsite, "Visit Tavrin Website...");
    menu.addSeparator();
    menu.addItem(item::kAbout, "About...");
}

// Start and Stop are never enabled at the same time; `learning` decides which one can be chosen.
void EditorBase::buildMidiMenu(juce::PopupMenu& menu, bool learning)
{
    menu.addItem(item::kStartLearn, "Start MIDI Learn", !learning);
    menu.addItem(item::kStopLearn, "Stop MIDI Learn", learning);
    menu.addItem(item::kEditProgramChanges, "Edit MIDI Program Change List...\n");
}

// The result tells whether a menu was put up, not what was chosen; the choice arrives later in
// handleOptionsMenuResult().
bool EditorBase::showOptionsMenu()
{
    if (coreCallback_ == nullptr || juce::Desktop::getInstance().isHeadless())
        return false;
    juce::PopupMenu menu;
    buildOptionsMenu(menu);
    // Runs after the standard entries, so whatever it appends comes below them. An added id other
    // than 0, 2, 3 and 6 to 22 reaches the command handler unchanged.
    customiseOptionsMenu(menu);
    // The menu is asynchronous and the editor may be deleted while it is open. The safe pointer
    // then yields null, which the handler tests first.
    juce::Component::SafePointer<EditorBase> self(this);
    showOwnModal(
        [&]
        {
            menu.showMenuAsync(
                juce::PopupMenu::Options().withTargetComponent(header_.optionsButton.get()),
                [self](int result) { handleOptionsMenuResult(result, self.getComponent()); });
        },
        false);
    return true;
}

bool EditorBase::showMidiMenu()
{
    if (coreCallback_ == nullptr || processor_ == nullptr ||
        juce::Desktop::getInstance().isHeadless())
        return false;
    juce::PopupMenu menu;
    // The learn state is read at each opening, so the enabled entries reflect that moment.
    buildMidiMenu(menu, processor_->getMidiLearnState().isLearning());
    juce::Component::SafePointer<EditorBase> self(this);
    showOwnModal(
        [&]
        {
            menu.showMenuAsync(
                juce::PopupMenu::Options().withTargetComponent(header_.midiButton.get()),
                [self](int result) { handleMidiMenuResult(result, self.getComponent()); });
        },
        false);
    return true;
}

// Takes the editor as a parameter because it may be gone by the time the menu answers. Without a
// command handler the zoom entries are ignored too, although they do not use it. Id 12 sets the
// scale 0.5 + 0.1 * 5 = 1.0, and an id that matches no branch is sent on as a command number.
void EditorBase::handleOptionsMenuResult(int result, EditorBase* editor)
{
    if (editor == nullptr || editor->commandHandler_ == nullptr || result == 0)
        return;
    if (result == item::kAbout)
        editor->commandHandler_->handleCommand(1014, 0);
    else if (result == item::kWebsite)
        editor->commandHandler_->handleCommand(1019, 0);
    else if (result == item::kDefaultSize)
        editor->resetZoom();
    else if (result >= item::kFirstZoom && result <= item::kLastZoom)
        editor->setUiScale(0.5 + 0.1 * (result - item::kFirstZoom));
    else
        editor->commandHandler_->handleCommand(result, 0);
}

// A dismissed menu needs no test of its own here: 0 matches none of the branches.
void EditorBase::handleMidiMenuResult(int result, EditorBase* editor)
{
    if (editor == nullptr || editor->commandHandler_ == nullptr)
        return;
    if (result == item::kStartLearn)
        editor->commandHandler_->handleCommand(1006, 0);
    else if (result == item::kStopLearn)
        editor->commandHandler_->handleCommand(1007, 0);
    else if (result == item::kEditProgramChanges)
        editor->commandHandler_->handleCommand(1023, 0);
}

// Leaving the plug-in -----------------------------------------------------------------------------

void EditorBase::openManual()
{
    // The maker's own folder is tried first and the shared one second, so at most one copy opens.
    // If neither file exists, nothing happens.
    const juce::File maker("/Library/Documentation/Tavrin/Velmora Manual.pdf");
    const juce::File shared("/Library/Documentation/Velmora Manual.pdf");
    if (maker.existsAsFile())
        maker.startAsProcess();
    else if (shared.existsAsFile())
        shared.startAsProcess();
}

void EditorBase::openWebsite()
{
    juce::URL(VELMORA_MAKER_URL).launchInDefaultBrowser();
}

void EditorBase::showAboutBox()
{
    // Both are needed: the engine version comes from the core callback and the format name from
    // the processor.
    if (coreCallback_ == nullptr || processor_ == nullptr)
        return;
    const juce::String engineVersion = coreCallback_->getEngineVersion();
    // A format name set on the processor wins; otherwise the name is derived from the wrapper
    // type.
    const juce::String format = processor_->formatName.isNotEmpty()
                                    ? processor_->formatName
                                    : AboutDialogComponent::formatName(processor_->wrapperType);
    const double scale = uiScale_;
    // The namespace has to be spelled out: inside this method the plain name would find the
    // member, which takes no arguments.
    showOwnModal([&] { velmora::showAboutBox(engineVersion, scale, format); }, true);
}

} // namespace velmora
