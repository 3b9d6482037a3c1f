// The product's editor off-screen, on a real processor in a temporary home: its layout, zoom,
// keys, commands, menus and update records. The window tests drive it with real input.

#include "core/plugin_core.h"
#include "core/undo/undo_step.h"
#include "editor/presets/preset_manager_component.h"
#include "editor/ui_editor.h"
#include "tests/support/temporary_home.h"
#include "ui/resources/font_holder.h"
#include "ui/views/header_component.h"
#include "ui/views/svg.h"
#include "ui/widgets/command_button.h"
#include "ui/widgets/image_panel.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/meters.h"
#include "ui/widgets/program_name_component.h"
#include "ui/widgets/vex_rotary.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora
{
namespace
{

// The members are destroyed in reverse order: the editor first, then the processor it refers to,
// then JUCE, and the temporary home last. Moving a member changes that order, and an editor must
// not outlive its processor or JUCE.
class EditorTest : public ::testing::Test
{
protected:
    EditorTest()
    {
        core.setPlayConfigDetails(2, 2, 48000.0, 512);
        core.prepareToPlay(48000.0, 512);
    }

    // createEditorIfNeeded returns the active editor as long as there is one. A test that wants a
    // second editor must therefore reset the pointer first, because resetting a unique_ptr to the
    // object it already owns deletes that object.
    UIEditor& open()
    {
        editor.reset(dynamic_cast<UIEditor*>(core.createEditorIfNeeded()));
        return *editor;
    }

    static bool press(UIEditor& editor, int key, int modifiers)
    {
        // The text character is passed as 0, so the editor has only the key code and the modifiers
        // to go by.
        return editor.keyPressed(juce::KeyPress(key, juce::ModifierKeys(modifiers), 0));
    }

    test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    PluginCore core{nullptr,
                    [](PluginCore& c) -> juce::AudioProcessorEditor* { return new UIEditor(&c); }};
    std::unique_ptr<UIEditor> editor;
};

// The command modifier is Cmd on macOS and Ctrl elsewhere, so the same presses fit every platform.
constexpr int kCmd = juce::ModifierKeys::commandModifier;
constexpr int kShift = juce::ModifierKeys::shiftModifier;

TEST_F(EditorTest, TheProcessorMakesTheProductsEditor)
{
    EXPECT_TRUE(core.hasEditor());
    UIEditor& e = open();
    EXPECT_EQ(core.getActiveEditor(), &e);
    EXPECT_EQ(e.getWidth(), 600);
    EXPECT_EQ(e.getHeight(), 300);
    EXPECT_FALSE(PluginCore().hasEditor()); // without a maker there is none
}

TEST_F(EditorTest, ThePanelHoldsTheKnobsTheMetersAndTheLogoWhereTheLayoutPutsThem)
{
    UIEditor& e = open();
    ASSERT_NE(e.getUiBody(), nullptr);
    EXPECT_EQ(e.getUiBody()->getPosition(), juce::Point<int>(0, 30));
    EXPECT_EQ(e.getUiBody()->getWidth(), 600);
    EXPECT_EQ(e.getUiBody()->getHeight(), 210);
    ASSERT_NE(e.getPanel(), nullptr);
    EXPECT_EQ(e.getPanel()->getBounds(), juce::Rectangle<int>(2, 33, 530, 161));

    // The knobs share their top edge and size and differ only in x. The gaps are uneven (57, 74,
    // 57, 57, 72, 56), so the positions are listed, not computed.
    const int xs[] = {27, 84, 158, 215, 272, 344, 400};
    for (int i = 0; i < 7; ++i)
    {
        VEXRotary* rotary = e.getRotary(i);
        ASSERT_NE(rotary, nullptr) << i;
        EXPECT_EQ(rotary->getBounds(), juce::Rectangle<int>(xs[i], 23, 48, 69)) << i;
        EXPECT_EQ(rotary->getParentComponent(), e.getPanel());
    }
    EXPECT_EQ(core.getName(4), "Stereo"); // the host's name; the knob reads "Spread"

    // "Voices" has five steps, "Mix" and "Volume" snap when near their points.
    EXPECT_FLOAT_EQ(e.getRotary(2)->quantise(0.3f, false), 0.25f);
    // 0.51 is close enough to the point at 0.5 to be pulled onto it, while 0.6 is too far away and
    // stays. On the next knob 0.86 is pulled to 0.8695.
    EXPECT_FLOAT_EQ(e.getRotary(5)->quantise(0.51f, false), 0.5f);
    EXPECT_FLOAT_EQ(e.getRotary(5)->quantise(0.6f, false), 0.6f);
    EXPECT_FLOAT_EQ(e.getRotary(6)->quantise(0.86f, false), 0.8695f);

    for (int side = 0; side < 2; ++side)
    {
        VEXVUMeter* meter = e.getMeter(side);
        ASSERT_NE(meter, nullptr);
        EXPECT_TRUE(meter->hasLevelSource());
        EXPECT_EQ(meter->getSourceChain(), -1);
        // The two meters differ only in source module and position: side 0 reads module 50 at x =
        // 456, side 1 reads module 51 at x = 468.
        EXPECT_EQ(meter->getSourceModule(), 50 + side);
        EXPECT_EQ(meter->getBounds(), juce::Rectangle<int>(456 + 12 * side, 25, 9, 58));
    }

    ASSERT_NE(e.getLogo(), nullptr);
    EXPECT_EQ(e.getLogo()->getWidth(), 105);
    // The ratio is height over width, and the product is cut down to a whole number, not rounded.
    // Rounding in the layout would make the two differ by a pixel for some images.
    EXPECT_EQ(e.getLogo()->getHeight(), static_cast<int>(e.getLogo()->getAspectRatio() * 105));
    // The logo is placed by its right edge: 105 wide and ending at 483, it starts at x = 378.
    EXPECT_EQ(e.getLogo()->getBounds().getTopRight(), juce::Point<int>(483, 104));
}

TEST_F(EditorTest, TheHeaderAndFooterHoldTheirControlsWhereTheLayoutPutsThem)
{
    UIEditor& e = open();
    const auto& h = e.getHeader();
    ASSERT_NE(h.panel, nullptr);
    EXPECT_EQ(h.panel->getParentComponent(), e.getBody());
    EXPECT_EQ(h.panel->getBounds(), juce::Rectangle<int>(0, 0, 600, 30));

    // Each row is checked for parent, bounds and visibility. A null text ends the row's checks
    // there; any other row must also be a text button with that caption.
    const struct
    {
        const juce::Component* component;
        juce::Rectangle<int> bounds;
        const char* text; ///< for the text buttons
    } header[] = {{h.newButton.get(), {5, 4, 52, 23}, "New"},
                  {h.previousButton.get(), {61, 6, 11, 18}, nullptr},
                  {h.programName.get(), {75, 5, 160, 20}, nullptr},
                  {h.nextButton.get(), {239, 6, 11, 18}, nullptr},
                  {h.undoButton.get(), {258, 7, 18, 18}, nullptr},
                  {h.redoButton.get(), {280, 7, 18, 18}, nullptr},
                  {h.abButton.get(), {302, 4, 52, 23}, "A/B"},
                  {h.saveButton.get(), {356, 4, 52, 23}, "Save"},
                  {h.midiButton.get(), {416, 4, 52, 23}, "MIDI"},
                  {h.optionsButton.get(), {470, 4, 62, 23}, "Options"}};
    for (const auto& c : header)
    {
        // The bounds serve as the failure message because rows without a text have no other label.
        ASSERT_NE(c.component, nullptr) << c.bounds.toString();
        EXPECT_EQ(c.component->getParentComponent(), h.panel.get()) << c.bounds.toString();
        EXPECT_EQ(c.component->getBounds(), c.bounds);
        EXPECT_TRUE(c.component->isVisible()) << c.bounds.toString();
        if (c.text == nullptr)
            continue;
        const auto* button = dynamic_cast<const juce::TextButton*>(c.component);
        ASSERT_NE(button, nullptr) << c.text;
        EXPECT_EQ(button->getButtonText(), c.text);
        // Key presses go to the focused component first. A button that took the focus on a click
        // would stand between the keyboard and the editor's own keys.
        EXPECT_FALSE(button->getWantsKeyboardFocus()) << c.text;
    }
    // The arrows send their widget ids as commands.
    EXPECT_EQ(h.previousButton->getCommandId(), 1001);
    EXPECT_EQ(h.nextButton->getCommandId(), 1002);

    ASSERT_NE(h.footer, nullptr);
    EXPECT_EQ(h.footer->getParentComponent(), e.getBody());
    EXPECT_EQ(h.footer->getBounds(), juce::Rectangle<int>(0, 276, 600, 24));
    ASSERT_NE(h.midiIndicator, nullptr);
    ASSERT_NE(h.cpuMeter, nullptr);
    ASSERT_NE(h.statusLabel, nullptr);
    for (const juce::Component* child :
         std::initializer_list<const juce::Component*>{h.midiIndicator, h.cpuMeter, h.statusLabel})
    {
        EXPECT_EQ(child->getParentComponent(), h.footer.get());
        EXPECT_TRUE(child->isVisible());
    }
    // These bounds are relative to the footer. The CPU meter covers 505 to 567 and the indicator
    // starts at 568, so one pixel separates them.
    EXPECT_EQ(h.midiIndicator->getBounds(), juce::Rectangle<int>(568, 0, 22, 22));
    EXPECT_EQ(h.cpuMeter->getBounds(), juce::Rectangle<int>(505, 0, 62, 22));
    EXPECT_EQ(h.statusLabel->getBounds(), juce::Rectangle<int>(5, 0, 494, 24));
    EXPECT_TRUE(h.statusLabel->getText().isEmpty());
    EXPECT_EQ(h.statusLabel->getJustification(), juce::Justification::centredLeft);
    EXPECT_EQ(h.statusLabel->getColour(), juce::Colour(0xff202020));
    EXPECT_EQ(h.statusLabel->getFont(), FontHolder::getInstance()->getRegular());

    // The layout is logical: a zoom leaves it as it is.
    e.setUiScale(1.5);
    EXPECT_EQ(h.footer->getBounds(), juce::Rectangle<int>(0, 276, 600, 24));
    EXPECT_EQ(h.cpuMeter->getBounds(), juce::Rectangle<int>(505, 0, 62, 22));
}

TEST_F(EditorTest, TheHeaderTextButtonsSendTheirCommands)
{
    UIEditor& e = open();
    const auto& h = e.getHeader();
    const float loaded = core.getValue(3);
    core.setParameterNotifyingHost(3, 0.9f);
    // Calling buttonClicked directly runs the command before the next line. A triggerClick would
    // only post it, and this test runs no message loop.
    e.buttonClicked(h.abButton.get()); // the program as it was loaded
    EXPECT_FLOAT_EQ(core.getValue(3), loaded);
    e.buttonClicked(h.abButton.get()); // and back to the edit
    EXPECT_FLOAT_EQ(core.getValue(3), 0.9f);

    e.buttonClicked(h.newButton.get()); // a new program: every parameter at its default
    EXPECT_FLOAT_EQ(core.getValue(3), core.getDefaultValue(3));
    // If the default happened to be 0.9, the check above would pass even when the button did
    // nothing; this line rules that out.
    EXPECT_NE(core.getValue(3), 0.9f);
}

TEST_F(EditorTest, TheZoomIsClampedAppliedToTheBodyAndRememberedByTheNextEditor)
{
    UIEditor& e = open();
    // 0.3 is raised to the lower limit of 0.5, giving a width of 600 * 0.5 = 300. Below, 5.0 is
    // lowered to 4.0, giving a height of 300 * 4 = 1200.
    e.setUiScale(0.3);
    EXPECT_EQ(e.getUiScale(), 0.5);
    EXPECT_EQ(e.getWidth(), 300);
    e.setUiScale(5.0);
    EXPECT_EQ(e.getUiScale(), 4.0);
    EXPECT_EQ(e.getHeight(), 1200);

    // Size and zoom follow each other in both directions: here the size comes first and the zoom
    // is derived from it, 900 / 600 = 1.5.
    e.setSize(900, 450); // the corner handle or the host
    EXPECT_DOUBLE_EQ(e.getUiScale(), 1.5);
    EXPECT_EQ(e.getBody()->getTransform(), juce::AffineTransform::scale(1.5f));
    EXPECT_EQ(e.getBody()->getWidth(), 600); // the layout itself stays 600 by 300

    editor.reset();
    UIEditor& next = open();
    // No zoom is set on this editor; its 900 by 450 comes from the 1.5 that the previous one left
    // behind.
    EXPECT_EQ(next.getWidth(), 900);
    EXPECT_EQ(next.getHeight(), 450);

    editor.reset();                               // stores its own zoom as it goes
    // This must come after the reset, or the closing editor would overwrite the 9.0 with its own
    // zoom. The value is clamped on reading as well: 600 * 4.0 = 2400.
    core.getSettings()->setValue("UiScale", 9.0); // out of range in the file
    EXPECT_EQ(open().getWidth(), 2400);
}

// Instances share the settings file: an editor opens at the zoom that the last editor of any
// instance was left at, whether that instance lives on or has gone.
TEST_F(EditorTest, AnEditorOpensAtTheZoomAnotherInstancesEditorWasLeftAt)
{
    // This instance leaves 0.8 behind, a value that neither round uses. Seeing 1.3 or 1.8 later
    // therefore proves that the zoom came from the other instance.
    open().setUiScale(0.8);
    editor.reset();
    for (const bool otherGoes : {false, true})
    {
        SCOPED_TRACE(otherGoes);
        const double zoom = otherGoes ? 1.8 : 1.3;
        auto other = std::make_unique<PluginCore>(
            nullptr, [](PluginCore& c) -> juce::AudioProcessorEditor* { return new UIEditor(&c); });
        {
            std::unique_ptr<juce::AudioProcessorEditor> its(other->createEditorIfNeeded());
            dynamic_cast<UIEditor&>(*its).setUiScale(zoom);
            // The processor is told while the editor still exists. The unique_ptr deletes it at
            // the closing brace, and the processor must not be left pointing at it.
            other->editorBeingDeleted(its.get());
        }
        // In the second round the other processor is gone before this one opens its editor, so the
        // zoom has to come from what was stored, not from a living instance.
        if (otherGoes)
            other.reset();
        UIEditor& mine = open();
        EXPECT_DOUBLE_EQ(mine.getUiScale(), zoom);
        EXPECT_EQ(mine.getWidth(), static_cast<int>(600 * zoom));
        editor.reset();
    }
}

TEST_F(EditorTest, AResizeGivesTheModelessPresetManagerTheWholeBody)
{
    UIEditor& e = open();
    // Command 1021 is a toggle: it opens the manager here and closes it at the end of the test.
    ASSERT_TRUE(e.handleCommand(1021, 0));
    PresetManagerComponent* manager = e.getPresetManager();
    ASSERT_NE(manager, nullptr);
    // The manager is first moved away from the full area, so that only the resize can explain the
    // bounds checked below.
    manager->setBounds(10, 10, 100, 100);
    e.setSize(900, 450);
    // The zoom is a transform on the body, so its local bounds remain 600 by 300 although the
    // editor is now 900 by 450.
    EXPECT_EQ(manager->getBounds(), e.getBody()->getLocalBounds());
    EXPECT_TRUE(e.handleCommand(1021, 0)); // closes it again
    EXPECT_EQ(e.getPresetManager(), nullptr);
}

TEST_F(EditorTest, TheKeysZoomUndoAndRedo)
{
    UIEditor& e = open();
    e.setUiScale(2.0);
    // This key returns to 100%: the width falls from 1200 to 600.
    EXPECT_TRUE(press(e, 'r', kCmd | kShift));
    EXPECT_EQ(e.getWidth(), 600);
    EXPECT_FALSE(press(e, 'r', kCmd)); // the modifiers must match exactly

    // One step as a knob records it.
    const float before = core.getValue(3);
    // The value is changed first and the step is then built by hand from the old and new values.
    // The step is what undo and redo move between.
    core.setParameterNotifyingHost(3, 0.9f);
    UndoStep step;
    step.addExposedChange(3, before, 0.9f);
    core.addStep(step, false);
    ASSERT_TRUE(core.canUndo());
    // The shift modifier, not the case of the letter, tells redo from undo: 'Z' without shift
    // undoes and 'z' with shift redoes.
    EXPECT_TRUE(press(e, 'Z', kCmd));
    EXPECT_FLOAT_EQ(core.getValue(3), before);
    EXPECT_TRUE(press(e, 'z', kCmd | kShift));
    EXPECT_FLOAT_EQ(core.getValue(3), 0.9f);
    // Undoing once more gives the 'y' key below a step to redo.
    EXPECT_TRUE(press(e, 'Z', kCmd));
    EXPECT_TRUE(press(e, 'y', kCmd));
    EXPECT_FLOAT_EQ(core.getValue(3), 0.9f);

    // Escape and plain Return count as handled even with nothing open, but Return with shift does
    // not, since modifiers have to match here too.
    EXPECT_TRUE(press(e, juce::KeyPress::escapeKey, 0));
    EXPECT_TRUE(press(e, juce::KeyPress::returnKey, 0));
    EXPECT_FALSE(press(e, juce::KeyPress::returnKey, kShift));
    EXPECT_FALSE(press(e, 'q', kCmd));
}

TEST_F(EditorTest, TheOptionsMenuZoomsAndItsResultIsDroppedOnceTheEditorIsGone)
{
    juce::PopupMenu menu;
    // The menu is filled by a static function that needs no editor, so its items can be read
    // without showing it.
    EditorBase::buildOptionsMenu(menu);
    juce::StringArray texts;
    // With true the iterator also enters submenus. That is why "Zoom", the submenu's own entry
    // with id 0, is followed by the zoom items and then by the rest of the top level.
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
        if (!it.getItem().isSeparator)
            texts.add(it.getItem().text + "=" + juce::String(it.getItem().itemID));
    EXPECT_EQ(texts.joinIntoString(" "),
              "Zoom=0 Default size=6 50%=7 60%=8 70%=9 80%=10 90%=11 100%=12 110%=13 120%=14 "
              "130%=15 140%=16 150%=17 160%=18 170%=19 180%=20 190%=21 200%=22 "
              "Visit Tavrin Website...=3 About...=2");

    UIEditor& e = open();
    // For the percentage items the zoom is (id - 2) * 10 percent: 17 gives 150% and a width of
    // 900, 22 gives 200% and 1200. Id 6 stands outside this rule and restores the default size.
    EditorBase::handleOptionsMenuResult(17, &e);
    EXPECT_EQ(e.getWidth(), 900);
    EditorBase::handleOptionsMenuResult(22, &e);
    EXPECT_EQ(e.getWidth(), 1200);
    EditorBase::handleOptionsMenuResult(6, &e);
    EXPECT_EQ(e.getWidth(), 600);
    EditorBase::handleOptionsMenuResult(0, &e); // dismissed
    EXPECT_EQ(e.getWidth(), 600);
    // There is nothing to compare here; the call passes by returning without touching the null
    // editor.
    EditorBase::handleOptionsMenuResult(17, nullptr); // the editor was deleted meanwhile
}

TEST_F(EditorTest, TheMidiMenuOffersWhatTheLearnStateAllows)
{
    for (const bool learning : {false, true})
    {
        juce::PopupMenu menu;
        EditorBase::buildMidiMenu(menu, learning);
        juce::PopupMenu::MenuItemIterator it(menu);
        ASSERT_TRUE(it.next());
        EXPECT_EQ(it.getItem().text, "Start MIDI Learn");
        // Exactly one of the first two items is enabled in either state, so learning can't be
        // started twice or stopped when it isn't running.
        EXPECT_EQ(it.getItem().isEnabled, !learning);
        ASSERT_TRUE(it.next());
        EXPECT_EQ(it.getItem().text, "Stop MIDI Learn");
        EXPECT_EQ(it.getItem().isEnabled, learning);
        ASSERT_TRUE(it.next());
        EXPECT_EQ(it.getItem().text, "Edit MIDI Program Change List...\n");
    }

    UIEditor& e = open();
    // Result 1 starts learning and 2 stops it, read back from the processor's state and not from
    // the menu.
    EditorBase::handleMidiMenuResult(1, &e);
    EXPECT_TRUE(core.getMidiLearnState().isLearning());
    EditorBase::handleMidiMenuResult(2, &e);
    EXPECT_FALSE(core.getMidiLearnState().isLearning());
}

TEST_F(EditorTest, UpdateRecordsReachTheirWidgetsAndUnknownOnesAreDropped)
{
    UIEditor& e = open();
    auto& queue = e.getControllerChangeQueue();

    // Posting only queues a record. No widget changes until the drain below, which applies the
    // good record and drops the two bad ones without stopping at them.
    queue.post({.id = UIEditor::kFirstRotaryId,
                .kind = ControllerChangeRecord::setVisible,
                .visible = false});
    queue.post({.id = 4711, .kind = ControllerChangeRecord::setVisible}); // no such widget
    queue.post({.id = UIEditor::kFirstRotaryId, .kind = 99});             // no such kind
    e.drainControllerChangeQueue();
    EXPECT_FALSE(e.getRotary(0)->isVisible());
    EXPECT_EQ(queue.size(), 0u);

    // Learning on, twice: one repaint record. A program change: two clip resets.
    core.setMidiLearnActive(true);
    core.setMidiLearnActive(true);
    EXPECT_EQ(queue.size(), 1u);
    // Drained before the program change, so that the count of 2 below comes from the clip resets
    // alone.
    e.drainControllerChangeQueue();
    e.programChanged();
    EXPECT_EQ(queue.size(), 2u);
    e.drainControllerChangeQueue();
    EXPECT_EQ(queue.size(), 0u);
}

TEST_F(EditorTest, TheProgramNameShowsTheModifiedMark)
{
    UIEditor& e = open();
    // A lambda and not a stored string, so that each call reads the name the header shows at that
    // moment.
    const auto& name = [&e] { return e.getHeader().programName->getProgramName(); };
    EXPECT_FALSE(name().endsWith("*"));
    core.beginParameterChangeGesture(3);
    core.setParameterNotifyingHost(3, 0.9f);
    core.endParameterChangeGesture(3);
    // The change reaches the header through the broadcaster. It is dispatched by hand because no
    // message loop runs here to do it.
    core.getStateBroadcaster().dispatchIfChanged();
    EXPECT_TRUE(name().endsWith("*")) << name();
}

TEST_F(EditorTest, TheAboutBoxWaitsWhileAModalComponentIsActive)
{
    UIEditor& e = open();
    juce::Component modal;
    // Any modal component blocks the popup, even this bare one that isn't part of the editor.
    modal.enterModalState(false);
    EXPECT_FALSE(e.canShowPopup());
    EXPECT_FALSE(e.handleCommand(1014, 0)); // passed on to the product, which takes none
    modal.exitModalState(0);
    EXPECT_TRUE(e.canShowPopup());
    // An unknown command also gives false, but with popups allowed again; the return value alone
    // doesn't say why a command was not taken.
    EXPECT_FALSE(e.handleCommand(4242, 0));
}

} // namespace
} // namespace velmora
