/*
 * Checks the picture button and the SVG button on a parameter of a real processor. The fixture
 * sets the parameter in the core, makes a button on it and hands mouse events straight to the
 * button's handlers. What a click did is read from the button, the core's value and undo history,
 * the log of host events and snapshots. News goes the other way through the rig's forwarder, which
 * a test calls by hand when the button has to hear of a value.
 */
#include "core/midi/midi_mod_matrix_butler.h"
#include "tests/ui/widgets/widget_rig.h"
#include "ui/resources/image_resource_holder.h"
#include "ui/widgets/vex_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmora
{
namespace
{

constexpr int kParameter = 0;

/// What the host hears of the processor's parameters, in order.
class HostLog final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        // Logged as a whole percentage with the fraction cut off: 1.0 on parameter 0 reads "value
        // 0 100".
        events.push_back("value " + std::to_string(index) + " " +
                         std::to_string(static_cast<int>(value * 100.0f)));
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        events.push_back("begin " + std::to_string(index));
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        events.push_back("end " + std::to_string(index));
    }
    std::vector<std::string> events;
};

class ParameterButtonTest : public ::testing::Test
{
public:
    ParameterButtonTest() { rig.core.addListener(&host); }
    // The listener has to leave the core here: `host` is declared after `rig` and so is destroyed
    // before it, which would leave the core with a pointer to a dead object.
    ~ParameterButtonTest() override { rig.core.removeListener(&host); }

protected:
    /// A button on the parameter, which is set to `value` first.
    std::unique_ptr<VEXButton> button(float value)
    {
        // The value is in the core before the button exists, so the button has to pick it up while
        // it is made. The log is emptied after this change, so that a test sees just what making
        // and using the button causes.
        rig.core.setParameterNotifyingHost(kParameter, value);
        host.events.clear();
        std::unique_ptr<VEXButton> made(
            rig.create<VEXButton>(widgettype::kButton, 1, {kParameter}));
        return made;
    }

    void click(juce::Component& target, juce::Point<float> at = {5.0f, 5.0f},
               juce::ModifierKeys mods = {})
    {
        target.mouseDown(test::WidgetRig::mouseAt(target, at, mods));
        target.mouseUp(test::WidgetRig::mouseAt(target, at, mods));
    }

    MidiModMatrixButler& learning()
    {
        return dynamic_cast<MidiModMatrixButler&>(rig.core.getMidiLearnState());
    }

    test::WidgetRig rig;
    HostLog host;
};

TEST_F(ParameterButtonTest, IsOnFromHalfWayAndFollowsItsParameterOnly)
{
    std::unique_ptr<VEXButton> off = button(0.49f);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->getBounds(), juce::Rectangle<int>(0, 0, 23, 23));
    EXPECT_FALSE(off->isOn());
    EXPECT_TRUE(button(0.5f)->isOn());

    struct Case
    {
        int index;
        float value;
        bool on;
    };
    // The cases run in order on one button, whose state carries over. Parameter 1 at 1.0 leaves
    // the button off after 0.49, and at 0.0 leaves it on after 1.0, so a button that took any
    // index for its own would fail both times.
    for (const Case& c : {Case{kParameter, 0.5f, true}, Case{kParameter, 0.49f, false},
                          Case{1, 1.0f, false}, Case{kParameter, 1.0f, true}, Case{1, 0.0f, true}})
    {
        rig.forwarder.forwardExposed(c.index, c.value);
        EXPECT_EQ(off->isOn(), c.on) << c.index << " at " << c.value;
    }
}

TEST_F(ParameterButtonTest, AClickTogglesTheParameterInOneGestureAndOneUndoStep)
{
    std::unique_ptr<VEXButton> toggle = button(0.2f);
    ASSERT_NE(toggle, nullptr);
    ASSERT_FALSE(rig.core.canUndo());

    click(*toggle);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(toggle->isPressed());
    EXPECT_FLOAT_EQ(rig.core.getValue(kParameter), 1.0f);
    EXPECT_EQ(host.events, (std::vector<std::string>{"begin 0", "value 0 100", "end 0"}));

    // The step goes back to the value before the click.
    ASSERT_TRUE(rig.core.canUndo());
    rig.core.undo();
    EXPECT_NEAR(rig.core.getValue(kParameter), 0.0f, 1e-6f);
    EXPECT_FALSE(rig.core.canUndo());
    rig.core.redo();
    EXPECT_FLOAT_EQ(rig.core.getValue(kParameter), 1.0f);

    // Both ends of the button count as inside; a press beyond them changes nothing.
    rig.forwarder.forwardExposed(kParameter, rig.core.getValue(kParameter));
    // The button is 23 wide and high: a click at 23 still counts, one at 24 does not. The
    // forwarded 1.0 has the button on again, so the first of these clicks turns it off.
    click(*toggle, {23.0f, 23.0f});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_NEAR(rig.core.getValue(kParameter), 0.0f, 1e-6f);
    click(*toggle, {24.0f, 3.0f});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_NEAR(rig.core.getValue(kParameter), 0.0f, 1e-6f);
}

TEST_F(ParameterButtonTest, ACtrlOrAltClickSetsTheDefault)
{
    // The button starts at the end opposite to the default, so the click has a change to make
    // whichever side the default is on. A default of 0.5 or more is expected as 1.0, a lower one
    // as 0.0, and undo brings back the starting end.
    const bool defaultOn = rig.core.getDefaultValue(kParameter) >= 0.5f;
    for (const juce::ModifierKeys mods : {juce::ModifierKeys(juce::ModifierKeys::ctrlModifier),
                                          juce::ModifierKeys(juce::ModifierKeys::altModifier)})
    {
        std::unique_ptr<VEXButton> reset = button(defaultOn ? 0.0f : 1.0f);
        ASSERT_NE(reset, nullptr);
        click(*reset, {5.0f, 5.0f}, mods);
        EXPECT_EQ(reset->isOn(), defaultOn);
        EXPECT_FLOAT_EQ(rig.core.getValue(kParameter), defaultOn ? 1.0f : 0.0f);
        rig.core.undo();
        EXPECT_FLOAT_EQ(rig.core.getValue(kParameter), defaultOn ? 0.0f : 1.0f);
    }
}

TEST_F(ParameterButtonTest, InMidiLearnDisplayAClickOnlyChoosesTheLearnTarget)
{
    std::unique_ptr<VEXButton> learnt = button(0.0f);
    ASSERT_NE(learnt, nullptr);
    rig.core.getMidiControllerMap()->assign({20, 1}, kParameter);
    ASSERT_EQ(rig.core.getMidiLearnState().getControllerForParameter(kParameter).id, 20);
    // Order matters for the three pictures: this one is plain, and the other two must be taken
    // while learning is on, one before the click with controller 20 still bound and one after it
    // with no binding.
    const juce::Image unlearnt = test::WidgetRig::snapshot(*learnt);

    learning().setLearning(true);
    const juce::Image assigned = test::WidgetRig::snapshot(*learnt);
    click(*learnt);
    const juce::Image unassigned = test::WidgetRig::snapshot(*learnt);
    learning().setLearning(false);

    // The parameter became the target: learning removed its binding at once.
    EXPECT_EQ(rig.core.getMidiLearnState().getControllerForParameter(kParameter).id, -1);
    EXPECT_FALSE(learnt->isOn());
    EXPECT_NEAR(rig.core.getValue(kParameter), 0.0f, 1e-6f);
    EXPECT_TRUE(host.events.empty());
    EXPECT_FALSE(rig.core.canUndo());

    // The overlay darkens the picture; "20" and "-" write differently on it.
    const juce::Colour dark = assigned.getPixelAt(11, 2);
    EXPECT_NE(unlearnt.getPixelAt(11, 2), dark);
    EXPECT_LT(dark.getBrightness(), 0.3f);
    EXPECT_GT(dark.getFloatAlpha(), 0.75f);
    // Both pictures carry the overlay, so the pixels that differ come from the text on it.
    int differing = 0;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 23; ++x)
            differing += assigned.getPixelAt(x, y) != unassigned.getPixelAt(x, y) ? 1 : 0;
    EXPECT_GT(differing, 5);
}

TEST_F(ParameterButtonTest, DrawsTheOffOnAndDepressedPictures)
{
    std::unique_ptr<VEXButton> drawn = button(0.0f);
    ASSERT_NE(drawn, nullptr);
    // Compares all 529 pixels exactly, so the picture must be drawn unscaled from the button's
    // corner. Each call takes a new snapshot and so tests the state the button is in at that
    // moment.
    const auto matches = [&drawn](const char* path)
    {
        const juce::Image* picture = ImageResourceHolder::getInstance()->get(path);
        const juce::Image shot = test::WidgetRig::snapshot(*drawn);
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 23; ++x)
                if (shot.getPixelAt(x, y) != picture->getPixelAt(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(matches("plugin/button_off.png"));
    EXPECT_FALSE(matches("plugin/button_on.png"));
    drawn->mouseEnter(test::WidgetRig::mouseAt(*drawn, {5.0f, 5.0f}));
    EXPECT_TRUE(matches("plugin/button_off.png"));

    drawn->mouseDown(test::WidgetRig::mouseAt(*drawn, {5.0f, 5.0f}));
    EXPECT_TRUE(matches("plugin/button_depressed.png"));
    drawn->mouseUp(test::WidgetRig::mouseAt(*drawn, {5.0f, 5.0f}));
    EXPECT_TRUE(matches("plugin/button_on.png"));
}

TEST_F(ParameterButtonTest, AnSvgButtonScalesItsDrawableForItsState)
{
    std::unique_ptr<SVGButton> svg(rig.create<SVGButton>(widgettype::kSvgButton, 2, {kParameter}));
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->getBounds(), juce::Rectangle<int>(0, 0, 23, 23));
    // A 46-unit square, drawn at half its size from its own corner, fills the button.
    const auto square = [](juce::Colour colour)
    {
        auto drawable = std::make_unique<juce::DrawablePath>();
        juce::Path path;
        // The offset corner makes the placement visible. Halved but not moved, the square would
        // begin at 15, 15 and leave pixel 2, 2 empty; red at both 2, 2 and 20, 20 shows that it
        // was moved to the origin and fills the button.
        path.addRectangle(30.0f, 30.0f, 46.0f, 46.0f);
        drawable->setPath(path);
        drawable->setFill(colour);
        return drawable;
    };
    EXPECT_EQ(test::WidgetRig::snapshot(*svg).getPixelAt(5, 5).getAlpha(), 0);
    svg->setDrawable(SVGButton::Look::off, square(juce::Colours::red));
    svg->setDrawable(SVGButton::Look::on, square(juce::Colours::blue));
    EXPECT_EQ(test::WidgetRig::snapshot(*svg).getPixelAt(20, 20), juce::Colours::red);
    EXPECT_EQ(test::WidgetRig::snapshot(*svg).getPixelAt(2, 2), juce::Colours::red);

    click(*svg);
    EXPECT_EQ(test::WidgetRig::snapshot(*svg).getPixelAt(20, 20), juce::Colours::blue);
    // No hover drawable: the plain one shows under the mouse.
    svg->mouseEnter(test::WidgetRig::mouseAt(*svg, {5.0f, 5.0f}));
    EXPECT_EQ(test::WidgetRig::snapshot(*svg).getPixelAt(20, 20), juce::Colours::blue);
    svg->setDrawable(SVGButton::Look::onHover, square(juce::Colours::green));
    EXPECT_EQ(test::WidgetRig::snapshot(*svg).getPixelAt(20, 20), juce::Colours::green);
}

} // namespace
} // namespace velmora
