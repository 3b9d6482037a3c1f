/*
 * Drives a rotary knob with made-up mouse, wheel and key events and compares what the knob shows
 * with what the core holds. A user's action goes from the knob to the core inside a change
 * gesture, which the fixture logs as the host would hear it, and the tests count the undo steps it
 * leaves. Changes from outside go through the rig and must move the knob without opening a
 * gesture. Mouse positions are in the knob's own coordinates: y 20 is on the knob and y 50 on its
 * value text, and what a press does depends on which of them it hits.
 */
#include "tests/ui/message_loop.h"
#include "tests/ui/widgets/widget_rig.h"
#include "ui/resources/font_holder.h"
#include "ui/skin/skin.h"
#include "ui/widgets/vex_rotary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velmora
{
namespace
{

constexpr int kDetune = 3;
constexpr int kVoices = 2;
/// One pixel of plain drag.
constexpr float kPixel = 75.0f * VEXRotary::kDragSensitivity;

/// The host's view of the parameters' change gestures.
class GestureLog final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        // The index is shifted by one because 0 has no sign: without the shift, begin and end of
        // parameter 0 would look alike. Parameter 3 logs 4 and then -4.
        log.push_back(index + 1);
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        log.push_back(-(index + 1));
    }
    /// +(index + 1) for a begin, -(index + 1) for an end.
    std::vector<int> log;
};

class RotaryTest : public ::testing::Test
{
public:
    // `gestures` is destroyed before `rig`, so the core must let go of it first. A knob local to a
    // test is gone by then, and the gesture it ends on deletion is still logged.
    ~RotaryTest() override { rig.core.removeListener(&gestures); }

protected:
    RotaryTest() { rig.core.addListener(&gestures); }

    std::unique_ptr<VEXRotary> rotary(int parameter)
    {
        auto made = rig.make<VEXRotary>(widgettype::kRotary, 20002 + parameter, {parameter});
        // The fatal `ASSERT_NE` works only in functions that return void, so this one records the
        // failure and goes on.
        EXPECT_NE(made, nullptr);
        return made;
    }

    /// Presses on the knob (above the value text), drags through the heights and releases.
    void drag(VEXRotary& knob, const std::vector<float>& heights,
              juce::ModifierKeys mods = juce::ModifierKeys())
    {
        // The heights that follow are positions, not distances. From this start at y 20, a height
        // of 10 is ten pixels up and 30 is ten pixels down. The release comes at the last height.
        const juce::Point<float> start(24.0f, 20.0f);
        knob.mouseDown(test::WidgetRig::mouse(knob, start, start, mods));
        juce::Point<float> at = start;
        for (const float y : heights)
        {
            at = {24.0f, y};
            knob.mouseDrag(test::WidgetRig::mouse(knob, at, start, mods));
        }
        knob.mouseUp(test::WidgetRig::mouse(knob, at, start, mods));
    }

    void wheel(VEXRotary& knob, float deltaX, float deltaY,
               juce::ModifierKeys mods = juce::ModifierKeys())
    {
        const juce::Point<float> at(24.0f, 20.0f);
        knob.mouseWheelMove(test::WidgetRig::mouse(knob, at, at, mods),
                            test::WidgetRig::wheel(deltaX, deltaY));
    }

    /// A click on the value text: typed entry opens.
    static juce::TextEditor* openTypedEntry(VEXRotary& knob)
    {
        const juce::Point<float> onText(24.0f, 50.0f);
        knob.mouseDown(test::WidgetRig::mouse(knob, onText, onText));
        knob.mouseUp(test::WidgetRig::mouse(knob, onText, onText));
        // The knob keeps ownership of the editor, and the pointer is good only until the entry
        // ends.
        return knob.getTypedEntryEditor();
    }

    /// Replaces the entry's text key by key.
    static void type(juce::TextEditor& editor, const juce::String& text)
    {
        // Selects all the text, so that the first character typed replaces it and the rest are
        // added after it.
        editor.keyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
        for (const juce::juce_wchar c : text)
            editor.keyPressed(juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c));
    }

    static void press(juce::TextEditor& editor, int keyCode)
    {
        editor.keyPressed(juce::KeyPress(keyCode));
        test::pumpPending(); // the text editor reports its keys as messages
    }

    test::WidgetRig rig;
    GestureLog gestures;
};

TEST_F(RotaryTest, ADragChangesTheParameterInOneGestureAndOneUndoStep)
{
    auto knob = rotary(kDetune);
    rig.changeFromOutside(kDetune, 0.2f);
    const std::size_t steps = rig.undoSteps();

    const juce::Point<float> start(24.0f, 20.0f);
    knob->mouseDown(test::WidgetRig::mouse(*knob, start, start));
    EXPECT_TRUE(knob->isGestureOpen());
    knob->mouseDrag(test::WidgetRig::mouse(*knob, {24.0f, 10.0f}, start)); // 10 pixels up
    EXPECT_NEAR(rig.core.getValue(kDetune), 0.2f + 10 * kPixel, 1e-5f);
    knob->mouseDrag(test::WidgetRig::mouse(*knob, {24.0f, 14.0f}, start)); // 4 back down
    knob->mouseUp(test::WidgetRig::mouse(*knob, {24.0f, 14.0f}, start));

    // The distance counts from the press and not from the last event: y 14 is six pixels above 20,
    // whatever the drag reached in between.
    const float dragged = 0.2f + 6 * kPixel;
    EXPECT_NEAR(knob->getValue(), dragged, 1e-5f);
    EXPECT_NEAR(rig.core.getValue(kDetune), dragged, 1e-5f);
    EXPECT_FALSE(knob->isGestureOpen());
    EXPECT_EQ(gestures.log, (std::vector<int>{kDetune + 1, -(kDetune + 1)}));
    EXPECT_EQ(rig.undoSteps(), steps + 1);

    rig.undo();
    EXPECT_NEAR(rig.core.getValue(kDetune), 0.2f, 1e-5f);

    // Far past the end the value stops at 1; shift drags 75 times finer.
    drag(*knob, {-2000.0f});
    EXPECT_FLOAT_EQ(rig.core.getValue(kDetune), 1.0f);
    // Starts from the clamped 1, not from where the last drag would have gone: ten pixels down
    // show at once as ten fine units.
    drag(*knob, {30.0f}, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR(rig.core.getValue(kDetune), 1.0f - 10 * VEXRotary::kDragSensitivity, 1e-5f);
}

TEST_F(RotaryTest, QuantisesToStepsAndSnapPoints)
{
    auto stepped = rotary(kVoices);
    stepped->setNumSteps(5);
    // The results fit five equal bands, each 0.2 wide, shown as 0, 0.25, 0.5, 0.75 and 1. This is
    // not rounding to the nearest step: 0.3 is in the second band and 0.79 at the end of the
    // fourth, and further down 0.62 gives 0.75 although 0.5 is nearer. 1.0 stays on the last step.
    for (const auto& [incoming, shown] : std::vector<std::pair<float, float>>{
             {0.0f, 0.0f}, {0.3f, 0.25f}, {0.79f, 0.75f}, {0.99f, 1.0f}, {1.0f, 1.0f}})
    {
        rig.changeFromOutside(kVoices, incoming);
        EXPECT_FLOAT_EQ(stepped->getValue(), shown) << incoming;
    }

    auto near = rotary(5);
    near->setSnapMode(VEXRotary::kSnapNear);
    near->addSnapPoint(0.5f);
    auto always = rotary(4);
    always->setSnapMode(VEXRotary::kSnapAlways);
    always->addSnapPoint(0.2f);
    always->addSnapPoint(0.6f);
    struct Case
    {
        VEXRotary* knob;
        float value;
        bool ignoreSnapping;
        float quantised;
    };
    // The near mode pulls a value in from 0.02 away but not from 0.03, and not at all when told to
    // ignore snapping. The other mode has no such limit: 0.9 goes to 0.6 from 0.3 away, and 0.4,
    // halfway between the points, goes to the lower one.
    for (const Case& c :
         {Case{near.get(), 0.52f, false, 0.5f}, Case{near.get(), 0.53f, false, 0.53f},
          Case{near.get(), 0.52f, true, 0.52f}, Case{always.get(), 0.4f, false, 0.2f},
          Case{always.get(), 0.41f, false, 0.6f}, Case{always.get(), 0.1f, false, 0.2f},
          Case{always.get(), 0.9f, false, 0.6f}})
        EXPECT_FLOAT_EQ(c.knob->quantise(c.value, c.ignoreSnapping), c.quantised) << c.value;

    // A snapping drag runs on the unquantised gesture position: it lands on the point near it
    // and leaves it again further on. From outside, and with shift (5 times finer then),
    // snapping does not apply.
    rig.changeFromOutside(5, 0.445f);
    EXPECT_FLOAT_EQ(near->getValue(), 0.445f);
    const juce::Point<float> start(24.0f, 20.0f);
    near->mouseDown(test::WidgetRig::mouse(*near, start, start));
    near->mouseDrag(test::WidgetRig::mouse(*near, {24.0f, 10.0f}, start));
    EXPECT_FLOAT_EQ(rig.core.getValue(5), 0.5f);
    // Twelve pixels from the press now. The result counts from 0.445 and not from the 0.5 it
    // snapped to; a drag that went on from the snapped value could not get away in small moves.
    near->mouseDrag(test::WidgetRig::mouse(*near, {24.0f, 8.0f}, start));
    near->mouseUp(test::WidgetRig::mouse(*near, {24.0f, 8.0f}, start));
    EXPECT_NEAR(rig.core.getValue(5), 0.445f + 12 * kPixel, 1e-5f);
    rig.changeFromOutside(5, 0.5f);
    // Two plain pixels are too few to leave the point, so the value stays at 0.5.
    drag(*near, {18.0f});
    EXPECT_FLOAT_EQ(rig.core.getValue(5), 0.5f);
    drag(*near, {18.0f}, juce::ModifierKeys::shiftModifier);
    // A shifted pixel is worth 5 units of `kDragSensitivity` on this knob, against 75 for a plain
    // one and 1 for a shifted one on a knob without snapping.
    EXPECT_NEAR(rig.core.getValue(5), 0.5f + 2 * 5 * VEXRotary::kDragSensitivity, 1e-6f);
}

TEST_F(RotaryTest, TheWheelStepsAndARunOfNotchesIsOneUndoStep)
{
    auto knob = rotary(kDetune);
    rig.changeFromOutside(kDetune, 0.4f);
    const std::size_t steps = rig.undoSteps();

    for (int notch = 0; notch < 3; ++notch)
        wheel(*knob, 0.0f, 0.1f);
    // A notch of 0.1 moves the value by 0.03. The host hears three gestures, but the single undo
    // below takes back all three notches.
    EXPECT_NEAR(rig.core.getValue(kDetune), 0.4f + 3 * 0.03f, 1e-5f);
    EXPECT_EQ(rig.undoSteps(), steps + 1);
    EXPECT_EQ(gestures.log.size(), 6u); // each notch its own gesture
    EXPECT_FALSE(knob->isGestureOpen());
    rig.undo();
    EXPECT_NEAR(rig.core.getValue(kDetune), 0.4f, 1e-5f);

    // With shift the wheel is fine, on whichever axis moved.
    wheel(*knob, 0.0f, 0.5f, juce::ModifierKeys::shiftModifier);
    // 0.5 of shifted wheel gives 0.01, where a plain one would give 0.15. The next call moves back
    // by the same amount on the other axis.
    EXPECT_NEAR(rig.core.getValue(kDetune), 0.41f, 1e-5f);
    wheel(*knob, -0.5f, 0.0f, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR(rig.core.getValue(kDetune), 0.4f, 1e-5f);
}

TEST_F(RotaryTest, CtrlOrAltClickSetsTheDefaultAtOnceAndTheReleaseRecordsIt)
{
    const float defaultValue = rig.core.getDefaultValue(kDetune);
    auto knob = rotary(kDetune);
    for (const juce::ModifierKeys mods : {juce::ModifierKeys(juce::ModifierKeys::ctrlModifier),
                                          juce::ModifierKeys(juce::ModifierKeys::altModifier)})
    {
        rig.changeFromOutside(kDetune, 0.9f);
        const std::size_t steps = rig.undoSteps();
        const juce::Point<float> at(24.0f, 20.0f);
        knob->mouseDown(test::WidgetRig::mouse(*knob, at, at, mods));
        // The value is there on the press, before any release. The release at y 0 must not add to
        // it, and the one step it records leads back to the 0.9 from before the press.
        EXPECT_FLOAT_EQ(rig.core.getValue(kDetune), defaultValue);
        EXPECT_FLOAT_EQ(knob->getValue(), defaultValue);
        // No drag follows a ctrl-click.
        knob->mouseDrag(test::WidgetRig::mouse(*knob, {24.0f, 0.0f}, at, mods));
        EXPECT_FLOAT_EQ(rig.core.getValue(kDetune), defaultValue);
        knob->mouseUp(test::WidgetRig::mouse(*knob, {24.0f, 0.0f}, at, mods));
        EXPECT_EQ(rig.undoSteps(), steps + 1);
        rig.undo();
        EXPECT_FLOAT_EQ(rig.core.getValue(kDetune), 0.9f);
    }
}

TEST_F(RotaryTest, APressOnTheValueTextDoesNotDrag)
{
    auto knob = rotary(kDetune);
    rig.changeFromOutside(kDetune, 0.3f);
    const std::size_t steps = rig.undoSteps();
    const juce::Point<float> onText(24.0f, 50.0f);
    knob->mouseDown(test::WidgetRig::mouse(*knob, onText, onText));
    // y 40 is already on the knob picture, yet nothing moves: where the press began decides, not
    // where the mouse is now.
    knob->mouseDrag(test::WidgetRig::mouse(*knob, {24.0f, 40.0f}, onText));
    knob->mouseUp(test::WidgetRig::mouse(*knob, {24.0f, 40.0f}, onText));
    EXPECT_FLOAT_EQ(rig.core.getValue(kDetune), 0.3f);
    // The gesture still ends, and an unchanged value leaves no undo step.
    EXPECT_FALSE(knob->isGestureOpen());
    EXPECT_EQ(gestures.log, (std::vector<int>{kDetune + 1, -(kDetune + 1)}));
    EXPECT_EQ(rig.undoSteps(), steps);
}

TEST_F(RotaryTest, TypedEntryIsOneHostGestureAndOneUndoStep)
{
    auto knob = rotary(kVoices);
    knob->setNumSteps(5);
    rig.changeFromOutside(kVoices, 0.0f);
    const std::size_t steps = rig.undoSteps();

    juce::TextEditor* editor = openTypedEntry(*knob);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getParentComponent()->getParentComponent(), knob.get());
    EXPECT_EQ(editor->getParentComponent()->getBounds(), skinRotaryValueBounds());
    EXPECT_FALSE(editor->isMultiLine());
    EXPECT_EQ(editor->getText(), knob->getValueText());
    EXPECT_EQ(editor->getFont(), sharedFontOrDefault(&FontHolder::getRegular));
    EXPECT_TRUE(knob->isGestureOpen()) << "the press's gesture stays open while typing";
    // Just the begin so far. The end is sent when the entry closes, so the host sees press, typing
    // and Return as one change.
    EXPECT_EQ(gestures.log, std::vector<int>{kVoices + 1});

    type(*editor, "12");
    press(*editor, juce::KeyPress::returnKey);
    EXPECT_EQ(knob->getTypedEntryEditor(), nullptr);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f) << "12 voices: the third of five steps";
    EXPECT_FLOAT_EQ(rig.core.getValue(kVoices), 0.5f);
    EXPECT_FALSE(knob->isGestureOpen());
    EXPECT_EQ(gestures.log, (std::vector<int>{kVoices + 1, -(kVoices + 1)}));
    EXPECT_EQ(rig.undoSteps(), steps + 1);
    rig.undo();
    EXPECT_FLOAT_EQ(rig.core.getValue(kVoices), 0.0f);
}

TEST_F(RotaryTest, EscapeOrAnOutsideChangeEndTypedEntryWithoutApplyingIt)
{
    auto knob = rotary(kVoices);
    knob->setNumSteps(5);
    rig.changeFromOutside(kVoices, 0.25f);
    const std::size_t steps = rig.undoSteps();

    juce::TextEditor* editor = openTypedEntry(*knob);
    ASSERT_NE(editor, nullptr);
    type(*editor, "20");
    press(*editor, juce::KeyPress::escapeKey);
    EXPECT_EQ(knob->getTypedEntryEditor(), nullptr);
    EXPECT_FLOAT_EQ(rig.core.getValue(kVoices), 0.25f);
    EXPECT_FALSE(knob->isGestureOpen());
    EXPECT_EQ(gestures.log, (std::vector<int>{kVoices + 1, -(kVoices + 1)}));
    EXPECT_EQ(rig.undoSteps(), steps);

    // A change from outside cancels the entry and shows the new value.
    gestures.log.clear();
    editor = openTypedEntry(*knob);
    ASSERT_NE(editor, nullptr);
    type(*editor, "20");
    // No message loop runs between this change and the checks, so the entry must close within the
    // call. Its holder goes too, which is why the knob has no children left. The later pump lets
    // any message still waiting arrive, and the typed 20 must not be applied then.
    rig.changeFromOutside(kVoices, 0.75f);
    EXPECT_EQ(knob->getTypedEntryEditor(), nullptr);
    EXPECT_EQ(knob->getNumChildComponents(), 0);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.75f);
    EXPECT_FLOAT_EQ(rig.core.getValue(kVoices), 0.75f);
    EXPECT_FALSE(knob->isGestureOpen());
    EXPECT_EQ(gestures.log, (std::vector<int>{kVoices + 1, -(kVoices + 1)}));
    test::pumpPending();
    EXPECT_FLOAT_EQ(rig.core.getValue(kVoices), 0.75f);

    // A knob deleted while typing leaves no gesture open at the host.
    gestures.log.clear();
    ASSERT_NE(openTypedEntry(*knob), nullptr);
    knob.reset();
    EXPECT_EQ(gestures.log, (std::vector<int>{kVoices + 1, -(kVoices + 1)}));
}

TEST_F(RotaryTest, AnOutsideChangeMovesTheKnobAndTheNextWheelStepStartsThere)
{
    auto knob = rotary(kVoices);
    knob->setNumSteps(5);
    rig.changeFromOutside(kVoices, 0.0f);
    wheel(*knob, 0.0f, 0.1f); // a stepped knob gathers small steps in its gesture position
    EXPECT_FLOAT_EQ(knob->getValue(), 0.0f);

    rig.changeFromOutside(kVoices, 0.5f);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    // The 0.03 gathered before the outside change is dropped, and the position starts again at
    // 0.5. The notches then reach 0.53, 0.56, 0.59 and 0.62, and only the last passes 0.6, where
    // the band shown as 0.75 begins.
    EXPECT_FLOAT_EQ(knob->getGesturePosition(), 0.5f);
    // Fits the value times 255 with the fraction cut off: 0.5 gives 127.5 and so frame 127, and
    // 1.0 gives 255.
    EXPECT_EQ(knob->getFrameIndex(), 127);
    wheel(*knob, 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(rig.core.getValue(kVoices), 0.5f);
    for (int notch = 0; notch < 3; ++notch) // 0.62 at the fourth
        wheel(*knob, 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(rig.core.getValue(kVoices), 0.75f);

    // Changes of other parameters leave it alone.
    rig.changeFromOutside(kDetune, 1.0f);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.75f);
    rig.changeFromOutside(kVoices, 1.0f);
    EXPECT_EQ(knob->getFrameIndex(), 255);
}

TEST_F(RotaryTest, DrawsTheKnobFrameOfItsValueAndItsLabel)
{
    auto knob = rotary(kDetune);
    knob->setLabel("Detune");
    auto frameAt = [&](float value)
    {
        rig.changeFromOutside(kDetune, value);
        return knob->createComponentSnapshot(knob->getLocalBounds(), false, 1.0f);
    };
    const juce::Image low = frameAt(0.0f);
    const juce::Image high = frameAt(1.0f);
    ASSERT_EQ(low.getWidth(), 48);
    ASSERT_EQ(low.getHeight(), 69);
    // The rows are split by what is drawn there: the knob above 44, the label from 57 down. The
    // value text between them is left out, since it changes with the value and would hide a knob
    // that did not.
    int knobDiffers = 0;
    int labelInk = 0;
    for (int y = 0; y < 69; ++y)
        for (int x = 0; x < 48; ++x)
        {
            if (y < 44 && low.getPixelAt(x, y) != high.getPixelAt(x, y))
                ++knobDiffers;
            if (y >= 57 && low.getPixelAt(x, y).getAlpha() > 0)
                ++labelInk;
        }
    EXPECT_GT(knobDiffers, 10);
    EXPECT_GT(labelInk, 10);
}

TEST_F(RotaryTest, InMidiLearnAClickOrTheWheelChoosesTheParameterAndChangesNothing)
{
    auto knob = rotary(kDetune);
    rig.changeFromOutside(kDetune, 0.3f);
    rig.core.setMidiLearnActive(true);
    // Guards the premise: with learning off, the drag of twenty pixels and the wheel below would
    // change the value.
    ASSERT_TRUE(rig.core.getMidiLearnState().isLearning());
    const juce::Point<float> at(24.0f, 20.0f);
    knob->mouseDown(test::WidgetRig::mouse(*knob, at, at));
    knob->mouseDrag(test::WidgetRig::mouse(*knob, {24.0f, 0.0f}, at));
    knob->mouseUp(test::WidgetRig::mouse(*knob, {24.0f, 0.0f}, at));
    wheel(*knob, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(rig.core.getValue(kDetune), 0.3f);
    EXPECT_TRUE(gestures.log.empty());
    rig.core.setMidiLearnActive(false);
}

} // namespace
} // namespace velmora
