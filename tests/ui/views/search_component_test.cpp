// The search box off-screen: what the user does in the field and on the magnifier reaches the
// listeners, in order, and the button sits inside the field's right end.

#include "tests/ui/message_loop.h"
#include "tests/ui/mouse_events.h"
#include "ui/views/search_component.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora
{
namespace
{

// Puts its name before each entry, so several listeners can share one list and the order in which
// they were called can be read from it.
class SearchLog final : public SearchComponent::Listener
{
public:
    SearchLog(juce::String name, juce::StringArray& events)
        : name_(std::move(name)), events_(events)
    {
    }

    void searchTextChanged(SearchComponent*, const juce::String& text) override
    {
        add("text " + text);
    }
    void searchUpKeyPressed(SearchComponent*) override { add("up"); }
    void searchDownKeyPressed(SearchComponent*) override { add("down"); }
    void searchReturnKeyPressed(SearchComponent*) override
    {
        add("return");
        // Runs inside the notification, after the entry is written, so a test can remove listeners
        // while the component is still calling them.
        if (onReturn)
            onReturn();
    }
    void searchEscapeKeyPressed(SearchComponent*) override { add("escape"); }
    void searchButtonClicked(SearchComponent*) override { add("button"); }

    std::function<void()> onReturn;

private:
    void add(const juce::String& event) { events_.add(name_ + " " + event); }

    juce::String name_;
    juce::StringArray& events_;
};

class SearchComponentTest : public ::testing::Test
{
protected:
    SearchComponentTest() { search.setSize(200, 24); }

    /// A key in the field; the field's own messages (text, Return, Escape) are delivered.
    bool press(const juce::KeyPress& key)
    {
        // Whether the key was consumed is known at once, but the field posts its text, Return and
        // Escape notifications as messages, which have to be pumped before a test reads the
        // events.
        const bool consumed = search.getEditor().keyPressed(key);
        test::pumpPending();
        return consumed;
    }
    void type(const juce::String& text)
    {
        // Delivering messages after each character gives one text event per key: "p", "pa", "pad".
        for (const juce::juce_wchar c : text)
            press(juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c));
    }

    juce::ScopedJuceInitialiser_GUI juce;
    SearchComponent search;
    juce::StringArray events;
};

TEST_F(SearchComponentTest, ReportsTypingArrowsReturnEscapeAndTheButton)
{
    SearchLog log("a", events);
    search.addListener(&log);

    type("pad");
    EXPECT_EQ(search.getText(), "pad");
    EXPECT_EQ(events, juce::StringArray({"a text p", "a text pa", "a text pad"}));
    events.clear();

    // The arrows are reported and consumed; the caret stays where it was.
    search.getEditor().setCaretPosition(1);
    // Had the field handled them, Up would have moved the caret to the start and Shift+Down would
    // have selected text. A caret still at 1 and an empty selection show that neither key got
    // through.
    EXPECT_TRUE(press(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_TRUE(
        press(juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ(search.getEditor().getCaretPosition(), 1);
    EXPECT_EQ(search.getEditor().getHighlightedRegion().getLength(), 0);
    press(juce::KeyPress(juce::KeyPress::returnKey));
    press(juce::KeyPress(juce::KeyPress::escapeKey));
    // Escape is only reported; clearing the text is left to the listener.
    EXPECT_EQ(search.getText(), "pad");

    SVGControlButton& button = search.getButton();
    const juce::Point<float> at(5.0f, 5.0f);
    // The button is driven directly through a whole click, at a point inside its 18 by 18 pixels.
    button.mouseMove(test::mouseEvent(button, at, at));
    button.mouseDown(test::mouseEvent(button, at, at));
    button.mouseUp(test::mouseEvent(button, at, at));
    EXPECT_EQ(events, juce::StringArray({"a up", "a down", "a return", "a escape", "a button"}));

    // Left still moves the caret: only Up and Down are taken from the field.
    search.getEditor().setCaretPosition(2);
    press(juce::KeyPress(juce::KeyPress::leftKey));
    EXPECT_EQ(search.getEditor().getCaretPosition(), 1);
    // The listener is a local and the fixture's search box outlives it.
    search.removeListener(&log);
}

TEST_F(SearchComponentTest, AListenerThatLeavesDuringReturnIsNotCalledAgain)
{
    SearchLog first("first", events);
    SearchLog second("second", events);
    SearchLog third("third", events);
    search.addListener(&first);
    search.addListener(&second);
    search.addListener(&third);
    // Registered twice on purpose: one removal must take both entries.
    search.addListener(&third);
    // Both removals happen in the middle of a notification. The first listener leaving must not
    // make the round skip the second, and the third, removed before its turn, must not be reached.
    first.onReturn = [&] { search.removeListener(&first); };
    second.onReturn = [&] { search.removeListener(&third); };

    press(juce::KeyPress(juce::KeyPress::returnKey));
    press(juce::KeyPress(juce::KeyPress::returnKey));
    // Round one calls the first and the second listener. In round two only the second is left, and
    // its repeated removal of the third changes nothing.
    EXPECT_EQ(events, juce::StringArray({"first return", "second return", "second return"}));
    search.removeListener(&second);
}

TEST_F(SearchComponentTest, TheMagnifierSitsInsideTheFieldsRightEnd)
{
    SVGControlButton& button = search.getButton();
    EXPECT_EQ(button.getParentComponent(), &search.getEditor());
    EXPECT_EQ(search.getEditor().getBounds(), search.getLocalBounds());
    // A margin of 3 on each side makes a square of 24 - 2 * 3 = 18, and its left edge is 200 - 3 -
    // 18 = 179. The field fills the component, so the numbers hold for both.
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(179, 3, 18, 18));
    EXPECT_FALSE(button.getWantsKeyboardFocus());
    // The recoloured icon for the normal, mouse-over and pressed looks.
    EXPECT_NE(button.getDrawable(SVGControlButton::kNormal), nullptr);
    EXPECT_NE(button.getDrawable(SVGControlButton::kOver), nullptr);
    EXPECT_EQ(button.getDrawable(2), nullptr);
    EXPECT_NE(button.getDrawable(SVGControlButton::kPressed), nullptr);

    // Heights up to 6 leave nothing between the margins. At 3 the sum is 3 - 6 = -3, which must
    // become an empty button and not a negative size.
    for (const int height : {6, 3, 0})
    {
        search.setSize(100, height);
        EXPECT_TRUE(button.getBounds().isEmpty()) << height;
        EXPECT_EQ(button.getWidth(), 0) << height;
    }
    // The smallest height that leaves a button: 7 - 6 = 1 pixel, at x 100 - 3 - 1 = 96.
    search.setSize(100, 7);
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(96, 3, 1, 1));
}

} // namespace
} // namespace velmora
