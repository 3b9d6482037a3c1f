// The control button off-screen: its hit area, the order of its notifications and the look its
// drawables give each state.

#include "tests/ui/mouse_events.h"
#include "ui/views/control_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velmora
{
namespace
{

/// Reacts only in (10, 10, 20, 20) of its bounds.
class InsetButton final : public ControlButton
{
public:
    juce::Rectangle<int> getHitArea() override { return {10, 10, 20, 20}; }
};

// Writes its name and each notification into a list shared with other logs, so one comparison
// checks who was told, how often and in which order.
class EventLog final : public ControlButton::Listener
{
public:
    EventLog(juce::String name, juce::StringArray& events) : name_(std::move(name)), events_(events)
    {
    }

    void controlButtonClicked(ControlButton*) override
    {
        // The entry is written before the callback runs, because the callback may remove listeners
        // or delete the button.
        events_.add(name_ + " clicked");
        if (onClick)
            onClick();
    }
    void controlButtonReleased(ControlButton*) override { events_.add(name_ + " released"); }

    // Runs inside the click notification, which lets a test change the button while it is still
    // going through its listeners. Left empty, it does nothing.
    std::function<void()> onClick;

private:
    juce::String name_;
    // Held by reference, so the list must outlive the log.
    juce::StringArray& events_;
};

class ControlButtonTest : public ::testing::Test
{
protected:
    static void move(ControlButton& button, float x, float y)
    {
        const juce::Point<float> at(x, y);
        button.mouseMove(test::mouseEvent(button, at, at));
    }
    // Sends the enter and the move that come before a real press, so the button knows where the
    // pointer is. The mouse down is last and nothing touches the button after it, which the test
    // that deletes the button in its click depends on.
    static void press(ControlButton& button, float x, float y)
    {
        const juce::Point<float> at(x, y);
        button.mouseEnter(test::mouseEvent(button, at, at));
        button.mouseMove(test::mouseEvent(button, at, at));
        button.mouseDown(test::mouseEvent(button, at, at));
    }
    // Sends only the mouse up. The button still counts as entered afterwards, until a test sends
    // the exit.
    static void release(ControlButton& button, float x, float y)
    {
        const juce::Point<float> at(x, y);
        button.mouseUp(test::mouseEvent(button, at, at));
    }

    /// A drawing filled with `colour` over (0, 0, width, height), drawn from an origin away
    /// from zero.
    static std::unique_ptr<juce::Drawable> block(float width, float height, juce::Colour colour)
    {
        auto drawable = std::make_unique<juce::DrawablePath>();
        juce::Path path;
        // The offset of 50 puts the shape outside a 20 by 20 button, so it shows up only if the
        // button moves the drawing's own bounds into place.
        path.addRectangle(50.0f, 50.0f, width, height);
        drawable->setPath(path);
        drawable->setFill(colour);
        return drawable;
    }

    // Taken at scale 1, so a pixel in the image has the same coordinates as in the component.
    static juce::Image snapshot(juce::Component& c)
    {
        return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray events;
};

TEST_F(ControlButtonTest, OnlyAPressInsideTheHitAreaClicksAndItsReleaseIsReportedAnywhere)
{
    InsetButton button;
    button.setSize(50, 50);
    EXPECT_TRUE(button.getWantsKeyboardFocus());
    EventLog log("a", events);
    button.addListener(&log);

    // The hit area's left and top edges are inside, its right and bottom edges outside.
    const struct
    {
        // The half pixels catch rounding: 29.5 rounded to 30 would fall outside, and 9.5 rounded
        // to 10 would fall inside, both against what is expected here.
        float x, y;
        bool over;
    } points[] = {{10, 10, true},  {29.5f, 29.5f, true}, {30, 20, false},
                  {20, 30, false}, {9.5f, 20, false},    {5, 5, false}};
    for (const auto& p : points)
    {
        move(button, p.x, p.y);
        EXPECT_EQ(button.isOverHitArea(), p.over) << p.x << ", " << p.y;
    }

    // The press misses the hit area and the release lands in it. Without an accepted press, the
    // release has nothing to report.
    press(button, 5, 5);
    EXPECT_FALSE(button.isPressed());
    release(button, 20, 20);
    EXPECT_TRUE(events.isEmpty()) << "a press outside and the release after it tell nobody";

    press(button, 20, 20);
    EXPECT_EQ(events, juce::StringArray({"a clicked"})) << "the click comes at the press";
    EXPECT_TRUE(button.isPressed());
    EXPECT_TRUE(button.isEntered());
    // The point is within the button but past its hit area, which ends at 30. The release is still
    // reported, so a listener that saw the click can count on its counterpart.
    release(button, 45, 45);
    EXPECT_EQ(events, juce::StringArray({"a clicked", "a released"}));
    EXPECT_FALSE(button.isPressed());

    const juce::Point<float> away(60.0f, 60.0f);
    button.mouseExit(test::mouseEvent(button, away, away));
    EXPECT_FALSE(button.isOverHitArea());
    EXPECT_FALSE(button.isEntered());
    events.clear();
    // Sent without an enter or a move, so the button has only what the exit left behind.
    button.mouseDown(test::mouseEvent(button, away, away));
    release(button, 60, 60);
    EXPECT_TRUE(events.isEmpty()) << "no press is left over from before the exit";

    // The plain button's hit area is its bounds, taken at every resize: an empty one never
    // reacts.
    ControlButton plain;
    plain.addListener(&log);
    plain.setSize(10, 10);
    press(plain, 0, 0);
    plain.setSize(0, 0);
    press(plain, 0, 0);
    // Only the press at 10 by 10 is logged. A hit area kept from before the second resize would
    // have added another click.
    EXPECT_EQ(events, juce::StringArray({"a clicked"}));
}

TEST_F(ControlButtonTest, ListenersThatLeaveDuringTheClickAreNotCalledAgain)
{
    ControlButton button;
    button.setSize(20, 20);
    EventLog first("first", events);
    EventLog second("second", events);
    EventLog third("third", events);
    button.addListener(&first);
    button.addListener(&second);
    // Added twice on purpose: duplicates are kept, and each entry is called.
    button.addListener(&second);
    button.addListener(&third);
    // The first leaves, and takes the third with it before its turn.
    first.onClick = [&]
    {
        // The list shrinks while the button is going through it. The second listener must still
        // get both of its calls, so the removal may not make the loop skip an entry.
        button.removeListener(&first);
        button.removeListener(&third);
    };

    press(button, 5, 5);
    release(button, 5, 5);
    EXPECT_EQ(events, juce::StringArray({"first clicked", "second clicked", "second clicked",
                                         "second released", "second released"}));

    events.clear();
    // One call removes both entries.
    button.removeListener(&second);
    press(button, 5, 5);
    release(button, 5, 5);
    EXPECT_TRUE(events.isEmpty()) << "removing takes every occurrence";
}

TEST_F(ControlButtonTest, AListenerThatDeletesTheButtonInItsClickEndsTheClick)
{
    // The first listener closes what holds the button, and the button with it.
    auto button = std::make_unique<ControlButton>();
    button->setSize(20, 20);
    EventLog first("first", events);
    EventLog second("second", events);
    button->addListener(&first);
    button->addListener(&second);
    // Destroys the button while its own mouseDown is still running. After a listener returns, the
    // button has to find out whether it still exists before it touches a member or calls the next
    // listener.
    first.onClick = [&] { button.reset(); };
    // The reference is taken beforehand because the pointer is already null when the press
    // returns.
    ControlButton& pressed = *button;
    press(pressed, 5, 5);
    EXPECT_EQ(button, nullptr);
    EXPECT_EQ(events, juce::StringArray({"first clicked"}));
}

TEST_F(ControlButtonTest, AnSvgButtonDrawsTheLookOfItsStateFittedAndCentred)
{
    SVGControlButton button;
    button.setSize(20, 20);
    EXPECT_EQ(button.getHitArea(), button.getLocalBounds());
    button.setDrawable(SVGControlButton::kNormal, block(40.0f, 10.0f, juce::Colours::red));

    // Only look 0 set: every state draws it. The wide drawing is 20 by 5 at y = 7.5.
    EXPECT_EQ(fitDrawableInto({50, 50, 40, 10}, {0, 0, 20, 20}),
              juce::Rectangle<float>(0.0f, 7.5f, 20.0f, 5.0f));
    // The scale is the smaller of 20 / 10 and 20 / 40, so 0.5. That gives 5 by 20, centred at x =
    // (20 - 5) / 2 = 7.5.
    EXPECT_EQ(fitDrawableInto({0, 0, 10, 40}, {0, 0, 20, 20}),
              juce::Rectangle<float>(7.5f, 0.0f, 5.0f, 20.0f));
    // A drawing without width has no usable scale, so the result is an empty rectangle.
    EXPECT_TRUE(fitDrawableInto({0, 0, 0, 40}, {0, 0, 20, 20}).isEmpty());
    press(button, 5, 5);
    // The button is pressed, but no pressed look is set, so the index falls back to the normal
    // one.
    EXPECT_EQ(button.getLookIndex(), SVGControlButton::kNormal);
    const juce::Image pressed = snapshot(button);
    // The band covers y from 7.5 to 12.5. Rows 9 and 11 lie fully inside it and rows 6 and 13
    // fully outside, so the blended rows at its edges are not tested.
    EXPECT_EQ(pressed.getPixelAt(1, 9), juce::Colours::red);
    EXPECT_EQ(pressed.getPixelAt(18, 11), juce::Colours::red);
    EXPECT_EQ(pressed.getPixelAt(10, 6).getAlpha(), 0) << "transparent background: not filled";
    EXPECT_EQ(pressed.getPixelAt(10, 13).getAlpha(), 0);
    release(button, 5, 5);

    // With all looks: inside draws look 1 over its background, pressed look 3, outside look 0.
    button.setDrawable(SVGControlButton::kOver, block(10.0f, 10.0f, juce::Colours::green));
    button.setDrawable(SVGControlButton::kPressed, block(10.0f, 10.0f, juce::Colours::blue));
    button.setBackgroundColour(SVGControlButton::kOver, juce::Colours::white);
    // The pointer never left after the release, so the new look applies at once, without another
    // move.
    EXPECT_EQ(button.getLookIndex(), SVGControlButton::kOver);
    // The square drawings scale by 2 and fill the whole button, so this pixel shows the drawing on
    // top of the white background. In the normal look the same pixel lies above the red band and
    // is transparent.
    EXPECT_EQ(snapshot(button).getPixelAt(10, 2), juce::Colours::green);
    button.mouseDown(test::mouseEvent(button, {5, 5}, {5, 5}));
    EXPECT_EQ(button.getLookIndex(), SVGControlButton::kPressed);
    EXPECT_EQ(snapshot(button).getPixelAt(10, 2), juce::Colours::blue);
    button.mouseUp(test::mouseEvent(button, {5, 5}, {5, 5}));
    button.mouseExit(test::mouseEvent(button, {30, 30}, {30, 30}));
    EXPECT_EQ(button.getLookIndex(), SVGControlButton::kNormal);
    EXPECT_EQ(snapshot(button).getPixelAt(10, 2).getAlpha(), 0);
}

} // namespace
} // namespace velmora
