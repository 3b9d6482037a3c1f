// The properties panel off-screen: the layout of its rows, the focus moved by the mouse and the
// arrow keys with the viewport following it, the keys handed to the focused row, groups, and the
// announcements when rows go.

#include "tests/ui/message_loop.h"
#include "tests/ui/mouse_events.h"
#include "ui/views/properties_display.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using Rect = juce::Rectangle<int>;

/// A row whose editor takes the area it is given, and which logs the keys handed to it.
class Row final : public PropertyEditor
{
public:
    // The editor handed to the base is a bare juce::Component that paints nothing, so row
    // backgrounds stay visible in snapshots. The list is kept by reference, so the rows of a test
    // can write to the same one.
    Row(const juce::String& name, bool hasLabel, int width, int height, juce::StringArray& calls)
        : PropertyEditor(name, hasLabel, std::make_unique<juce::Component>(), width, height),
          calls_(calls)
    {
    }

    // The arrow-key test ties the two names to keys: Left arrives here as "left", Right arrives in
    // query3() as "right", and Return calls startEditing().
    bool query2() override { return log("left"); }
    bool query3() override { return log("right"); }
    bool startEditing() override { return log("edit"); }
    // Taking the area unchanged lets a test compare getEditor().getBounds() with getEditorArea()
    // and so see which rectangle the display handed over.
    void layoutEditor(Rect area) override { getEditor().setBounds(area); }

    // What the three key handlers return. Set to false, it makes the row refuse a key, which
    // keyPressed() must then report as not consumed.
    bool answer = true;

private:
    // Writes the entry before answering, so a key that the row refuses is in the list as well.
    bool log(const char* what)
    {
        calls_.add(juce::String(what) + " " + getName());
        return answer;
    }

    juce::StringArray& calls_;
};

// Takes the row, group and toggle callbacks into one list, so a test can check the order between
// kinds of announcement and not just within one kind. Names are read through the pointers, so an
// object must still be alive when it is announced.
class Announcements final : public PropertiesDisplay::PropertyDisposal,
                            public PropertiesDisplay::GroupDisposal,
                            public PropertiesDisplay::Group::Listener
{
public:
    void propertyDisposed(PropertyObject* row) override { log.add("row " + row->getName()); }
    void propertyReplaced(PropertyObject* oldRow, PropertyObject* newRow) override
    {
        log.add("replaced " + oldRow->getName() + " by " + newRow->getName());
    }
    void groupDisposed(PropertiesDisplay::Group* group) override
    {
        log.add("group " + group->getName());
    }
    void groupToggled(PropertiesDisplay::Group* group, bool open) override
    {
        log.add(group->getName() + (open ? " opened" : " closed"));
    }

    juce::StringArray log;
};

class PropertiesDisplayTest : public ::testing::Test
{
protected:
    /// The viewport gets 300 by 100 below the 28-pixel title bar.
    PropertiesDisplayTest() { display.setSize(300, 128); }

    // The cast holds because the element handed in is a Row and addElement() returns the element
    // it added. The default editor width of 100 plus the 100-pixel label stays below the 300-pixel
    // view, so default rows need no horizontal scroll bar.
    Row& add(const juce::String& name, int height = 20, bool hasLabel = true, int width = 100)
    {
        return static_cast<Row&>(
            display.addElement(std::make_unique<Row>(name, hasLabel, width, height, calls)));
    }

    // Numbering starts at 0 on each call, so a second call repeats names; the tests tell such rows
    // apart by index.
    void addRows(int count)
    {
        for (int i = 0; i < count; ++i)
            add("Row " + juce::String(i));
    }

    // Counts only the elements added to the display itself. Rows inside a group are reached
    // through the group's own getElements().
    PropertyEditor& row(size_t index) { return *display.getElements().at(index); }

    // Calls the content's handler directly, so neither a window nor the keyboard focus is needed.
    // The result is whether the key was consumed.
    bool key(int code, juce::ModifierKeys mods = {})
    {
        return display.getContent().keyPressed(juce::KeyPress(code, mods, 0));
    }

    int viewY() { return display.getViewport().getViewPositionY(); }

    // The point is in the content's coordinates, not the view's, so a scrolled view does not
    // change which row it hits. The same point serves as current and as press position, which
    // makes it a press without a drag.
    void pressContent(juce::Point<float> at)
    {
        display.getContent().mouseDown(test::mouseEvent(display.getContent(), at, at));
    }

    // Declared first so that JUCE is running before the display is built and is shut down after
    // the display is gone.
    juce::ScopedJuceInitialiser_GUI juce;
    PropertiesDisplayStyle style;
    // Built from style, which therefore has to be declared above it.
    PropertiesDisplay display{style};
    juce::StringArray calls;
};

TEST_F(PropertiesDisplayTest, LaysRowsOutTopToBottomWithTheirLabelsBesideTheEditors)
{
    EXPECT_EQ(display.getTitleComp().getSubtitle(), "Properties");
    // A juce::Viewport that has the keyboard focus scrolls on the arrow keys itself. The focus
    // belongs to the content, where the arrows move from row to row.
    EXPECT_FALSE(display.getViewport().getWantsKeyboardFocus());
    EXPECT_TRUE(display.getContent().getWantsKeyboardFocus());
    display.setLabelWidth(75);
    display.setRowGap(2);
    add("Name");
    add("Notes", 40);
    add("Free", 20, false, 50);

    // Each top is the previous bottom plus the gap of 2: 0 + 20 + 2 = 22, then 22 + 40 + 2 = 64.
    // With a label of 75 the editor gets 300 - 75 = 225. A row without a label has an empty label
    // area, and its editor takes the full 300, although it asked for only 50.
    const struct
    {
        Rect bounds, label, editor;
    } expected[] = {{{0, 0, 300, 20}, {0, 0, 75, 20}, {75, 0, 225, 20}},
                    {{0, 22, 300, 40}, {0, 22, 75, 40}, {75, 22, 225, 40}},
                    {{0, 64, 300, 20}, {}, {0, 64, 300, 20}}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(row(i).getBounds(), expected[i].bounds) << i;
        EXPECT_EQ(row(i).getLabelArea(), expected[i].label) << i;
        EXPECT_EQ(row(i).getEditorArea(), expected[i].editor) << i;
        EXPECT_EQ(row(i).getEditor().getBounds(), expected[i].editor) << "handed to the row";
        // The editors are direct children of the content, which is why their bounds can be
        // compared with row areas without converting coordinates.
        EXPECT_EQ(row(i).getEditor().getParentComponent(), &display.getContent());
        EXPECT_TRUE(row(i).getEditor().isVisible());
    }
    // The gap is added below the last row too: 64 + 20 + 2 = 86.
    EXPECT_EQ(display.getContent().getBounds(), Rect(0, 0, 300, 86));

    // A new label width takes effect at once, with no resize: the first editor shrinks to 300 -
    // 100 = 200, while the row without a label stays at x 0.
    display.setLabelWidth(100);
    EXPECT_EQ(row(0).getEditor().getBounds(), Rect(100, 0, 200, 20));
    EXPECT_EQ(row(1).getEditor().getX(), 100);
    EXPECT_EQ(row(2).getEditor().getX(), 0);

    // A row that grows lays the sheet out again.
    row(0).setPreferredSize(100, 30);
    // 30 for the grown first row plus the gap of 2.
    EXPECT_EQ(row(1).getBounds().getY(), 32);
}

TEST_F(PropertiesDisplayTest, ScrollBarsThatComeNarrowTheRowsAndAWideRowWidensTheContent)
{
    // Four rows of 20 make 80 pixels, which fit the 100-pixel view, so no bar takes width from
    // them.
    addRows(4);
    EXPECT_EQ(row(0).getBounds().getWidth(), 300);
    addRows(4); // 160 pixels in a 100-pixel view: a vertical scroll bar comes
    juce::Viewport& viewport = display.getViewport();
    ASSERT_TRUE(viewport.getVerticalScrollBar().isVisible());
    EXPECT_LT(viewport.getMaximumVisibleWidth(), 300);
    // The bar comes only because the rows are too high together, and it then takes width from
    // those same rows. Without another layout they would keep 300 and reach under the bar.
    for (const auto& r : display.getElements())
        EXPECT_EQ(r->getBounds().getWidth(), viewport.getMaximumVisibleWidth())
            << "laid out a second time";

    add("Wide", 20, true, 500);
    EXPECT_EQ(display.getContent().getWidth(), 600) << "500 and the 100-pixel label";
    EXPECT_TRUE(viewport.getHorizontalScrollBar().isVisible());
    // All rows take the width of the widest one, not just the row that asked for it. For the first
    // row that leaves 600 - 100 = 500 for the editor.
    EXPECT_EQ(row(0).getBounds().getWidth(), 600);
    EXPECT_EQ(row(0).getEditorArea(), Rect(100, 0, 500, 20));
}

TEST_F(PropertiesDisplayTest, ArrowKeysMoveTheFocusAndTheViewportFollowsIt)
{
    addRows(10); // 200 pixels in a 100-pixel view
    EXPECT_EQ(display.getFocusedElement(), nullptr);
    EXPECT_TRUE(key(juce::KeyPress::downKey));
    EXPECT_EQ(display.getFocusedElement(), &row(0)) << "Down from nothing: the first";
    EXPECT_TRUE(key(juce::KeyPress::upKey));
    EXPECT_EQ(display.getFocusedElement(), &row(0)) << "the first stays";

    display.setFocusedElement(nullptr);
    EXPECT_TRUE(key(juce::KeyPress::upKey));
    EXPECT_EQ(display.getFocusedElement(), &row(9)) << "Up from nothing: the last";
    EXPECT_EQ(viewY(), 100) << "the last row's bottom meets the view's bottom";
    EXPECT_TRUE(key(juce::KeyPress::downKey));
    EXPECT_EQ(display.getFocusedElement(), &row(9)) << "the last stays, the key is consumed";
    // Shift does not change what an arrow does, whereas Ctrl with an arrow is left unconsumed for
    // others to handle.
    EXPECT_TRUE(key(juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(display.getFocusedElement(), &row(8));
    // Row 8 spans 160 to 180, inside the visible 100 to 200.
    EXPECT_EQ(viewY(), 100) << "a row in view does not scroll";
    EXPECT_FALSE(key(juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier));

    // The view scrolls by the least that shows the row. Coming from below, the row's top meets the
    // view's top, at 40. Row 7 then lies under the visible 40 to 140, so its bottom meets the
    // view's bottom: 160 - 100 = 60.
    display.setFocusedElement(&row(2)); // 40 to 60, above the view
    EXPECT_EQ(viewY(), 40);
    display.setFocusedElement(&row(7)); // 140 to 160, below it
    EXPECT_EQ(viewY(), 60);

    // Left, Right and Return go to the focused row, consumed when it says so.
    EXPECT_TRUE(key(juce::KeyPress::leftKey));
    EXPECT_TRUE(key(juce::KeyPress::rightKey));
    EXPECT_TRUE(key(juce::KeyPress::returnKey));
    // From here on the row refuses keys, so the result of keyPressed() must follow the row's
    // answer and not merely the fact that a row has the focus.
    static_cast<Row&>(row(7)).answer = false;
    EXPECT_FALSE(key(juce::KeyPress::returnKey));
    EXPECT_FALSE(key(juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier));
    EXPECT_FALSE(key('a'));
    // The second "edit" is the refused Return. Shift+Return and 'a' left no entry, so they were
    // not handed to the row at all.
    EXPECT_EQ(calls, juce::StringArray({"left Row 7", "right Row 7", "edit Row 7", "edit Row 7"}));
    display.setFocusedElement(nullptr);
    // With no focused row there is nobody to ask: the keys go unconsumed and the list stays at
    // four entries.
    EXPECT_FALSE(key(juce::KeyPress::leftKey));
    EXPECT_FALSE(key(juce::KeyPress::returnKey));
    EXPECT_EQ(calls.size(), 4);
}

TEST_F(PropertiesDisplayTest, APressFocusesTheRowUnderItAndTheFocusedRowIsDrawnHighlighted)
{
    addRows(4);
    // At 20 pixels a row, y 30 falls in the second row, 20 to 40. The four rows end at 80, so the
    // press at 95 hits none and must leave the focus alone.
    pressContent({150.0f, 30.0f});
    EXPECT_EQ(display.getFocusedElement(), &row(1));
    pressContent({150.0f, 95.0f}); // below every row
    EXPECT_EQ(display.getFocusedElement(), &row(1));

    juce::Component& content = display.getContent();
    // Image and content coordinates agree, so y 10, 30, 50 and 70 are the middles of the four
    // rows. Column 290 lies in the editor area, where the bare editors let the row colour through
    // and no label text can interfere.
    const juce::Image image = content.createComponentSnapshot(content.getLocalBounds(), true);
    EXPECT_EQ(image.getPixelAt(290, 10), juce::Colour(PropertiesDisplayStyle::kEvenRowColour));
    EXPECT_EQ(image.getPixelAt(290, 30),
              juce::Colour(PropertiesDisplayStyle::kFocusedUnfocusedDisplayColour))
        << "the display has no keyboard focus";
    EXPECT_EQ(image.getPixelAt(290, 50), juce::Colour(PropertiesDisplayStyle::kEvenRowColour));
    EXPECT_EQ(image.getPixelAt(290, 70), juce::Colour(PropertiesDisplayStyle::kOddRowColour));
    // Each label is written in its label area.
    int labelInk = 0;
    // Scans the label area of the third row, 100 pixels wide and 40 to 60 high, for pixels
    // brighter than the background. The low threshold of 10 leaves room for differences between
    // fonts.
    for (int x = 0; x < 100; ++x)
        for (int y = 40; y < 60; ++y)
            labelInk += image.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
    EXPECT_GT(labelInk, 10);
}

TEST_F(PropertiesDisplayTest, AGroupShowsItsRowsWhileOpenAndTogglesFromItsHeader)
{
    add("Top");
    auto made = std::make_unique<PropertiesDisplay::Group>("Group", false);
    // The rows go in before the display owns the group, so addGroup() has to take over rows that
    // are already there. After the move only the returned reference may be used.
    made->addElement(std::make_unique<Row>("Inner A", true, 100, 20, calls));
    made->addElement(std::make_unique<Row>("Inner B", true, 100, 20, calls));
    PropertiesDisplay::Group& group = display.addGroup(std::move(made));
    Announcements announcements;
    group.addGroupListener(&announcements);
    const PropertyEditor& innerA = *group.getElements()[0];

    // The header follows "Top" at y 20 and is 24 high, which gives the closed sheet its height of
    // 44.
    EXPECT_EQ(group.getBounds(), Rect(0, 20, 300, 24));
    EXPECT_EQ(innerA.getEditor().getParentComponent(), nullptr) << "closed: not shown";
    // The group's header takes the focus like a row; its rows join the order only while it is
    // open.
    EXPECT_EQ(display.getFocusOrder(), (std::vector<PropertyObject*>{&row(0), &group}));
    EXPECT_EQ(display.getContent().getHeight(), 44);

    juce::Component& content = display.getContent();
    const auto at = [](int x, int y) { return juce::Point<float>(float(x), float(y)); };
    // A double click counts anywhere in the header, 20 to 44, not just on the toggle area. Opening
    // adds two rows of 20 below the header: 44 + 40 = 84.
    content.mouseDoubleClick(test::mouseEvent(content, at(200, 30), at(200, 30)));
    EXPECT_TRUE(group.isOpen());
    EXPECT_EQ(innerA.getEditor().getParentComponent(), &content);
    EXPECT_EQ(innerA.getBounds(), Rect(0, 44, 300, 20));
    EXPECT_EQ(display.getFocusOrder().size(), 4u);
    EXPECT_EQ(display.getContent().getHeight(), 84);
    group.getElements()[1]->setPreferredSize(100, 40);
    EXPECT_EQ(display.getContent().getHeight(), 104) << "a group's row that grows lays out";

    // A release in the header but outside the toggle area (4, 26, 12, 12) does nothing.
    content.mouseUp(test::mouseEvent(content, at(200, 30), at(200, 30)));
    EXPECT_TRUE(group.isOpen());
    // Just inside the top left corner of the toggle area, which spans 4 to 16 across and 26 to 38
    // down.
    content.mouseUp(test::mouseEvent(content, at(5, 27), at(5, 27)));
    EXPECT_FALSE(group.isOpen());
    EXPECT_EQ(innerA.getEditor().getParentComponent(), nullptr);
    EXPECT_EQ(announcements.log, juce::StringArray({"Group opened", "Group closed"}));
    // The listener is a local and goes before the fixture's display, which still owns the group,
    // so it has to be taken off here.
    group.removeGroupListener(&announcements);
}

// Does without the fixture because the display has to be destroyed while the test is still
// running. The inner scope ends its life, and the list and the listener declared outside it remain
// to be checked.
TEST(PropertiesDisplayLifetime, RowsThatGoAreAnnouncedAndLetGoOfTheFocus)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray calls;
    Announcements announcements;
    PropertiesDisplay::Style plain;
    {
        PropertiesDisplay display(plain);
        display.setSize(200, 100);
        display.addPropertyDisposal(&announcements);
        display.addGroupDisposal(&announcements);
        PropertyEditor& first =
            display.addElement(std::make_unique<Row>("First", true, 50, 20, calls));
        display.addElement(std::make_unique<Row>("Second", false, 50, 20, calls));
        auto group = std::make_unique<PropertiesDisplay::Group>("Group", true);
        group->addElement(std::make_unique<Row>("Inner", true, 50, 20, calls));
        display.addGroup(std::move(group));

        display.setFocusedElement(&first);
        auto replacement = std::make_unique<Row>("Third", true, 50, 30, calls);
        // Taken before the move, since the unique_ptr is empty afterwards.
        PropertyEditor* third = replacement.get();
        display.replaceElement(&first, std::move(replacement));
        EXPECT_EQ(display.getFocusedElement(), third) << "the focus moves to the replacement";
        EXPECT_EQ(display.getElements().front().get(), third);
        EXPECT_EQ(third->getEditor().getParentComponent(), &display.getContent());
        EXPECT_EQ(display.getElements()[1]->getBounds().getY(), 30);
        // The replacement is announced before the old row's disposal, so a listener can move what
        // it keeps for the old row to the new one while both exist.
        EXPECT_EQ(announcements.log, juce::StringArray({"replaced First by Third", "row First"}));
        // Leaves only what the display's destruction announces for the check below.
        announcements.log.clear();
    }
    // The group is announced before the row inside it, and the display's own rows follow in their
    // order from top to bottom. "First" does not appear again, because it was announced when it
    // was replaced.
    EXPECT_EQ(announcements.log,
              juce::StringArray({"group Group", "row Inner", "row Third", "row Second"}));
}

// In a real window (scripts/with-display; skipped without a display): a click of the system's
// mouse on a row's editor focuses that row, and the focused row turns the keyboard-focus blue
// once the sheet holds the keyboard focus.
class WindowedPropertiesDisplay : public PropertiesDisplayTest
{
protected:
    // A skip raised in SetUp() keeps the test body from running, so no window is opened on a
    // headless machine.
    void SetUp() override
    {
        if (juce::Desktop::getInstance().isHeadless())
            GTEST_SKIP() << "no display: run under scripts/with-display";
    }

    // Sends a press and, stamped 20 ms later, a release through the window's peer, so JUCE itself
    // finds the component under the point. The point is relative to the window's content, and the
    // display must be on the desktop, as getPeer() is null before that.
    void click(juce::Point<float> at)
    {
        juce::ComponentPeer* peer = display.getPeer();
        const juce::int64 time = juce::Time::currentTimeMillis();
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at,
                               juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                               juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, time);
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at,
                               juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, time + 20);
        test::pumpPending();
    }
};

TEST_F(WindowedPropertiesDisplay, AClickOnAnEditorFocusesItsRowAndTheSheet)
{
    addRows(3);
    // A child inside the third row's editor: presses on it count for the row too.
    juce::Component inner;
    row(2).getEditor().addAndMakeVisible(inner);
    inner.setBounds(10, 2, 50, 16);
    display.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    display.setVisible(true);
    display.toFront(true);
    // The window system grants the focus in its own time, so the test waits for it before it
    // clicks.
    ASSERT_TRUE(test::pumpUntil([this] { return display.getPeer()->isFocused(); }));

    click({150.0f, 28.0f + 30.0f}); // the second row's editor, below the title bar
    EXPECT_EQ(display.getFocusedElement(), &row(1));
    ASSERT_TRUE(test::pumpUntil([this] { return display.isKeyboardFocused(); }));
    juce::Component& content = display.getContent();
    EXPECT_EQ(content.createComponentSnapshot(content.getLocalBounds()).getPixelAt(50, 30),
              juce::Colour(PropertiesDisplayStyle::kFocusedColour));

    // In the content this is (120, 45). The third row's editor starts at (100, 40), which makes it
    // (20, 5) there, within the child's 10 to 60 by 2 to 18.
    click({100.0f + 20.0f, 28.0f + 45.0f}); // inside the child of the third row's editor
    EXPECT_EQ(display.getFocusedElement(), &row(2));
    // The arrow keys go on from the row the mouse chose: up from the third is the second.
    EXPECT_TRUE(display.getContent().keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(display.getFocusedElement(), &row(1));
    display.removeFromDesktop();
}

} // namespace
} // namespace velmora
