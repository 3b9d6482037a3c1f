// The text entry off-screen, with the product's look-and-feel: its own painting, its scroll bar
// and its pop-up editor answered by real key presses.

#include "tests/ui/message_loop.h"
#include "tests/ui/mouse_events.h"
#include "ui/look_and_feel/vex_look_and_feel.h"
#include "ui/views/text_entry.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora
{
namespace
{

// Adds one entry per call, so a listener registered twice shows up as a doubled text.
class ChangeLog final : public TextEntry::Listener
{
public:
    void textEntryChanged(TextEntry*, const juce::String& text) override { texts.add(text); }
    juce::StringArray texts;
};

class TextEntryTest : public ::testing::Test
{
public:
    // The destructor's body runs before the members are destroyed, so the entry lets go of the
    // look-and-feel while both still exist.
    ~TextEntryTest() override { entry.setLookAndFeel(nullptr); }

protected:
    TextEntryTest() { entry.setLookAndFeel(lookAndFeel.get()); }

    // The release alone opens the editor, so no press is sent.
    void click()
    {
        const juce::Point<float> at(5.0f, 5.0f);
        entry.mouseUp(test::mouseEvent(entry, at, at));
    }

    /// Replaces the pop-up's text key by key and presses Return.
    static void typeAndReturn(juce::TextEditor& editor, const juce::String& text)
    {
        // Selects the whole text, so the first character typed replaces it.
        editor.keyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
        for (const juce::juce_wchar c : text)
            editor.keyPressed(juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c));
        editor.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        // The pop-up acts on Return when its message is delivered. It is closed after that, so the
        // caller must not use the editor reference again.
        test::pumpPending();
    }

    juce::Image snapshot()
    {
        // At scale 1 a pixel of the image is a pixel of the entry.
        return entry.createComponentSnapshot(entry.getLocalBounds(), true, 1.0f);
    }

    /// Among the columns left of `width`.
    static int differingPixels(const juce::Image& a, const juce::Image& b, int width)
    {
        // The width limit lets a test leave out the scroll bar, whose moving thumb would count as
        // a difference. The images are expected to be of equal size.
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < width; ++x)
                count += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
        return count;
    }

    /// Pixels with any ink.
    int ink()
    {
        // Counting by alpha works because the entry paints no background: without any text there
        // is no ink at all.
        const juce::Image image = snapshot();
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        return count;
    }

    void scrollBy(float wheelDelta)
    {
        const juce::Point<float> at(5.0f, 5.0f);
        entry.mouseWheelMove(test::mouseEvent(entry, at, at), test::wheelDetails(0.0f, wheelDelta));
    }

    juce::ScopedJuceInitialiser_GUI juce;
    // Declared before the entry, so it is still there while the entry is destroyed.
    std::unique_ptr<VEXLookAndFeel> lookAndFeel = VEXLookAndFeel::create();
    TextEntry entry;
};

TEST_F(TextEntryTest, ShowsItsEmptyTextWhileItHasNone)
{
    EXPECT_EQ(entry.getBounds(), juce::Rectangle<int>(0, 0, 120, 16));
    EXPECT_EQ(ink(), 0);
    entry.setEmptyText("...");
    EXPECT_GT(ink(), 0);
    // The empty text is only painted; getText() does not return it.
    EXPECT_EQ(entry.getText(), "");
    entry.setText("Strings", false);
    EXPECT_EQ(entry.getText(), "Strings");
}

TEST_F(TextEntryTest, AClickEditsItAndAChangedTextReachesEveryListenerEntry)
{
    ChangeLog log;
    entry.addListener(&log);
    // Registered a second time on purpose, which makes two calls per change.
    entry.addListener(&log);
    entry.setText("Pads", false);
    entry.setReturnKeyStartsNewLine(true);
    const juce::Font font = entry.getFont().withHeight(17.0f);
    entry.setFont(font);

    click();
    juce::TextEditor* editor = entry.getEditor();
    ASSERT_NE(editor, nullptr);
    // A pop-up component sits between the entry and the text editor, so the editor is a
    // grandchild, and it is the pop-up that fills the entry.
    EXPECT_EQ(editor->getParentComponent()->getParentComponent(), &entry);
    EXPECT_EQ(editor->getParentComponent()->getBounds(), entry.getLocalBounds());
    EXPECT_EQ(editor->getText(), "Pads");
    EXPECT_EQ(editor->getFont(), font);
    EXPECT_TRUE(editor->getReturnKeyStartsNewLine());
    entry.setSize(150, 20);
    EXPECT_EQ(editor->getParentComponent()->getBounds(), entry.getLocalBounds())
        << "the pop-up follows a resize";

    // Confirming the unchanged text notifies nobody.
    entry.commitEditor();
    EXPECT_EQ(entry.getEditor(), nullptr);
    EXPECT_TRUE(log.texts.isEmpty());

    // With this still on, Return would start a new line in the pop-up instead of confirming the
    // text.
    entry.setReturnKeyStartsNewLine(false);
    click();
    ASSERT_NE(entry.getEditor(), nullptr);
    typeAndReturn(*entry.getEditor(), "Strings");
    EXPECT_EQ(entry.getEditor(), nullptr);
    EXPECT_EQ(entry.getText(), "Strings");
    EXPECT_EQ(log.texts, juce::StringArray({"Strings", "Strings"}));

    // Removing takes every entry of the listener; a set text notifies only when asked to.
    entry.removeListener(&log);
    entry.setText("Brass", true);
    entry.commitEditor(); // nothing open: nothing happens
    // Still the two entries from before: the notification asked for with true found no listener
    // left.
    EXPECT_EQ(log.texts.size(), 2);
}

TEST_F(TextEntryTest, AReadOnlyEntryNeverOpensTheEditorAndKeepsTheNormalCursor)
{
    const juce::Point<float> at(5.0f, 5.0f);
    entry.mouseEnter(test::mouseEvent(entry, at, at));
    EXPECT_EQ(entry.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::IBeamCursor));

    entry.setReadOnly(true);
    // The cursor is chosen when the mouse enters, so the test enters again after the change.
    entry.mouseEnter(test::mouseEvent(entry, at, at));
    EXPECT_EQ(entry.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
    click();
    // Opening from code is refused as well as opening by a click.
    entry.showEditor();
    EXPECT_EQ(entry.getEditor(), nullptr);
    EXPECT_EQ(entry.getNumChildComponents(), 0);
}

TEST_F(TextEntryTest, AnOverflowingMultiLineTextGetsAScrollBarThatTheWheelMoves)
{
    entry.setMultiLine(true);
    entry.setSize(120, 40);
    entry.setText("One short line.", false);
    EXPECT_EQ(entry.getScrollBar(), nullptr);

    juce::String longText;
    for (int i = 0; i < 12; ++i)
        longText << "Line " << i << " of a text much taller than the entry\n";
    entry.setText(longText, false);
    juce::ScrollBar* bar = entry.getScrollBar();
    ASSERT_NE(bar, nullptr);
    // The bar takes the rightmost 16 of the 120 pixels, which leaves 104 for the words.
    EXPECT_EQ(bar->getBounds(), juce::Rectangle<int>(104, 0, 16, 40));
    EXPECT_TRUE(bar->isVertical());
    // The -1 asks for all glyphs and the last argument decides whether white space counts. The
    // scroll range uses the height with white space; the wrap check leaves it out, as trailing
    // spaces may reach past the edge.
    const juce::Rectangle<float> lines = entry.getLines().getBoundingBox(0, -1, true);
    EXPECT_LE(entry.getLines().getBoundingBox(0, -1, false).getRight(), 104.0f)
        << "the words wrap left of the bar";
    EXPECT_GT(lines.getBottom(), 40.0f);
    EXPECT_EQ(bar->getMinimumRangeLimit(), 0.0);
    EXPECT_DOUBLE_EQ(bar->getMaximumRangeLimit(), lines.getBottom());
    EXPECT_EQ(bar->getCurrentRange(), juce::Range<double>(0.0, 40.0));

    // However small the wheel step, it scrolls one step of 16 pixels; up for a positive delta.
    const juce::Image unscrolled = snapshot();
    // Scrolls from 0 by one step to 16. The -0.25 adds two steps, 16 + 32 = 48, a delta of 0 adds
    // none, and 0.05 goes back one step to 32. The large 1.0 would go past the top and stops at 0.
    scrollBy(-0.05f);
    EXPECT_EQ(bar->getCurrentRangeStart(), 16.0);
    EXPECT_GT(differingPixels(unscrolled, snapshot(), 104), 50) << "the lines are drawn scrolled";
    scrollBy(-0.25f); // two steps
    EXPECT_EQ(bar->getCurrentRangeStart(), 48.0);
    scrollBy(0.0f);
    EXPECT_EQ(bar->getCurrentRangeStart(), 48.0);
    scrollBy(0.05f);
    EXPECT_EQ(bar->getCurrentRangeStart(), 32.0);
    scrollBy(1.0f);
    EXPECT_EQ(bar->getCurrentRangeStart(), 0.0);

    // Shortened again, the text needs no bar.
    entry.setText("Short again.", false);
    EXPECT_EQ(entry.getScrollBar(), nullptr);
    // The bar is removed as a child, not merely hidden.
    EXPECT_EQ(entry.getNumChildComponents(), 0);

    // A bar is never wider than the entry.
    entry.setText(longText, false);
    // The bar narrows from 16 to the entry's 10 pixels and starts at x 0 instead of 10 - 16 = -6.
    entry.setSize(10, 40);
    ASSERT_NE(entry.getScrollBar(), nullptr);
    EXPECT_EQ(entry.getScrollBar()->getBounds(), juce::Rectangle<int>(0, 0, 10, 40));
}

} // namespace
} // namespace velmora
