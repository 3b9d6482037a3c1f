// The knobs under the user's hand: every gesture is one change gesture for the host and one
// step of the undo history, whichever way the user makes it.

#include "tests/window/editor_window.h"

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
