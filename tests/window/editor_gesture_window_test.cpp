// The knobs under the user's hand: every gesture is one change gesture for the host and one
// step of the undo history, whichever way the user makes it.

#include "tests/window/editor_window.h"
#include "ui/widgets/program_name_component.h"

namespace velmora::test
{
namespace
{

constexpr int kDetune = 3;
constexpr int kVoices = 2;

class EditorGestures : public EditorWindow
{
protected:
    /// Waits (the X server and the editor take their time on a busy machine) until the host
    /// saw the gesture end, then checks there was exactly one and one undo step.
    void expectOneGestureAndOneStep(std::size_t stepsBefore)
    {
        loopUntil([this] { return log.ended > 0; });
        loopFor(50);
        EXPECT_EQ(log.begun, 1);
        EXPECT_EQ(log.ended, 1);
        EXPECT_EQ(undoSteps(), stepsBefore + 1);
    }
};

TEST_F(EditorGestures, ADragUpRaisesTheKnobInOneGestureAndUndoesInOneStep)
{
    openEditor();
    listenTo(kDetune);
    const float before = value(kDetune);
    const auto steps = undoSteps();

    drag(knobCentre(kDetune), {0, -60});
    loopUntil([this] { return log.ended > 0; });

    EXPECT_GT(value(kDetune), before + 0.001f);
    EXPECT_NEAR(rotary(kDetune).getValue(), value(kDetune), 1e-6f);
    expectOneGestureAndOneStep(steps);
    core->undo();
    EXPECT_NEAR(value(kDetune), before, 1e-6f);
}

TEST_F(EditorGestures, AWheelNotchMovesTheKnobInOneGestureAndUndoesInOneStep)
{
    openEditor();
    listenTo(kDetune);
    const float before = value(kDetune);
    const auto steps = undoSteps();

    wheel(knobCentre(kDetune), 1);
    loopUntil([this] { return log.ended > 0; });

    EXPECT_GT(value(kDetune), before);
    expectOneGestureAndOneStep(steps);
    core->undo();
    EXPECT_NEAR(value(kDetune), before, 1e-6f);
}

TEST_F(EditorGestures, ControlClickReturnsToTheDefaultInOneGestureAndUndoesInOneStep)
{
    openEditor();
    const float byDefault = core->getDefaultValue(kDetune);
    core->getParameters()[kDetune]->setValueNotifyingHost(0.9f);
    loopFor(100);
    listenTo(kDetune);
    const auto steps = undoSteps();

    click(knobCentre(kDetune), "ctrl");
    loopUntil([this] { return log.ended > 0; });

    EXPECT_NEAR(value(kDetune), byDefault, 1e-6f);
    expectOneGestureAndOneStep(steps);
    core->undo();
    EXPECT_NEAR(value(kDetune), 0.9f, 1e-6f);
}

TEST_F(EditorGestures, TypedEntrySetsTheValueInOneGestureAndUndoesInOneStep)
{
    openEditor();
    listenTo(kVoices);
    const float before = value(kVoices);
    const auto steps = undoSteps();

    click(valueText(kVoices));
    type("12");
    key("Return");
    loopUntil([this] { return log.ended > 0; });

    EXPECT_NEAR(value(kVoices), 0.5f, 1e-6f); // "12" is the third of five steps
    expectOneGestureAndOneStep(steps);
    core->undo();
    EXPECT_NEAR(value(kVoices), before, 1e-6f);
}

TEST_F(EditorGestures, AWheelNotchDuringAPressBelongsToThePresssGestureAndUndoStep)
{
    openEditor();
    listenTo(kVoices);
    listenTo(kDetune);

    // Pressed on the value text, two notches, released: the release opens typed entry, and the
    // typed value ends the one gesture in one undo step.
    const float voices = value(kVoices);
    auto steps = undoSteps();
    moveTo(valueText(kVoices));
    xdo({"mousedown", "1"});
    xdo({"click", "4"});
    xdo({"click", "4"});
    xdo({"mouseup", "1"});
    EXPECT_TRUE(loopUntil([this] { return rotary(kVoices).getTypedEntryEditor() != nullptr; }));
    EXPECT_EQ(log.begun, 1) << "the notches open no gesture of their own";
    EXPECT_EQ(log.ended, 0) << "typed entry holds the gesture open";
    type("12");
    key("Return");
    expectOneGestureAndOneStep(steps);
    EXPECT_NEAR(value(kVoices), 0.5f, 1e-6f);
    core->undo();
    EXPECT_NEAR(value(kVoices), voices, 1e-6f);

    // A ctrl-click with a notch before its release: the default, then one notch above it, in
    // one gesture that undoes to where the knob stood before the click.
    const float byDefault = core->getDefaultValue(kDetune);
    core->getParameters()[kDetune]->setValueNotifyingHost(0.9f);
    loopFor(100);
    log.begun = log.ended = log.changes = 0;
    steps = undoSteps();
    moveTo(knobCentre(kDetune));
    xdo({"keydown", "ctrl"});
    xdo({"mousedown", "1"});
    xdo({"click", "4"});
    xdo({"mouseup", "1"});
    xdo({"keyup", "ctrl"});
    expectOneGestureAndOneStep(steps);
    EXPECT_GT(value(kDetune), byDefault + 0.01f);
    EXPECT_LT(value(kDetune), 0.9f);
    core->undo();
    EXPECT_NEAR(value(kDetune), 0.9f, 1e-6f);
}

TEST_F(EditorGestures, EveryStepOfTheVoicesKnobTakesAsManyWheelNotchesUpAsDown)
{
    openEditor();
    core->getParameters()[kVoices]->setValueNotifyingHost(0.0f);
    ASSERT_TRUE(loopUntil([this] { return rotary(kVoices).getValue() == 0.0f; }));
    listenTo(kVoices);

    // Notch by notch: each notch is a gesture of its own, and the next comes once the host has
    // seen it end and the editor's poll has had time to echo the value back.
    const auto notchesPerStep = [this](int direction, float until)
    {
        std::vector<int> counts;
        int notches = 0;
        float shown = value(kVoices);
        while (value(kVoices) != until && notches < 20)
        {
            const int ended = log.ended;
            wheel(knobCentre(kVoices), direction);
            if (!loopUntil([&] { return log.ended > ended; }))
                break; // the notch never arrived: the counts tell
            loopFor(60);
            ++notches;
            if (value(kVoices) != shown)
            {
                counts.push_back(notches);
                notches = 0;
                shown = value(kVoices);
            }
        }
        return counts;
    };
    const std::vector<int> up = notchesPerStep(1, 1.0f);
    const std::vector<int> down = notchesPerStep(-1, 0.0f);
    ASSERT_EQ(up.size(), 4u) << testing::PrintToString(up);
    ASSERT_EQ(down.size(), 4u) << testing::PrintToString(down);
    EXPECT_EQ(up, std::vector<int>(4, up.front())) << testing::PrintToString(up);
    EXPECT_EQ(down, up) << "up " << testing::PrintToString(up) << ", down "
                        << testing::PrintToString(down);
}

TEST_F(EditorGestures, ASidewaysWheelChangesNeitherTheProgramNorAKnob)
{
    openEditor();
    listenTo(kDetune);
    const auto presetId = [this]
    { return core->getPresetManagerModel()->getPresetAttributes().getPresetId(); };
    const juce::String program = presetId();
    const float detune = value(kDetune);
    const auto steps = undoSteps();
    juce::Component& name = *editor->getHeader().programName;

    // X's sideways buttons, which JUCE on X11 does not turn into wheel events, then a sideways
    // swipe as a platform that reports one hands it to the window (a touchpad: a horizontal
    // delta only).
    const auto swipeSideways = [this](juce::Component& over)
    {
        moveTo(centreOf(over));
        xdo({"click", "6"});
        xdo({"click", "7"});
        juce::ComponentPeer* peer = editor->getPeer();
        ASSERT_NE(peer, nullptr);
        juce::MouseWheelDetails swipe{};
        swipe.deltaX = 0.2f;
        swipe.deltaY = 0.0f;
        swipe.isSmooth = true;
        peer->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse,
                               peer->globalToLocal(centreOf(over).toFloat()),
                               juce::Time::currentTimeMillis(), swipe);
        loopFor(200);
    };
    swipeSideways(name);
    EXPECT_EQ(presetId(), program);
    swipeSideways(rotary(kDetune));
    EXPECT_EQ(log.begun, 0);
    EXPECT_EQ(log.ended, 0);
    EXPECT_EQ(log.changes, 0);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_FLOAT_EQ(value(kDetune), detune);

    // The same places take a real notch.
    wheel(knobCentre(kDetune), 1);
    expectOneGestureAndOneStep(steps);
    wheel(centreOf(name), 1);
    EXPECT_TRUE(loopUntil([&] { return presetId() != program; }))
        << "a notch up loads the previous program";
}

TEST_F(EditorGestures, HostAutomationMovesTheKnob)
{
    openEditor();
    core->getParameters()[kDetune]->setValueNotifyingHost(0.25f);
    EXPECT_TRUE(loopUntil([this] { return std::abs(rotary(kDetune).getValue() - 0.25f) < 1e-6f; }));
    const int frame = rotary(kDetune).getFrameIndex();
    core->getParameters()[kDetune]->setValueNotifyingHost(0.75f);
    EXPECT_TRUE(loopUntil([this] { return std::abs(rotary(kDetune).getValue() - 0.75f) < 1e-6f; }));
    EXPECT_GT(rotary(kDetune).getFrameIndex(), frame);
}

} // namespace
} // namespace velmora::test
