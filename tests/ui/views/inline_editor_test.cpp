// The inline editor off-screen: real key presses into its text editor, the focus loss the
// text editor reports and the modal manager's call for a click outside the pop-up.

#include "tests/ui/message_loop.h"
#include "ui/resources/font_holder.h"
#include "ui/views/inline_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace velmora
{
namespace
{

// What a listener saw at the moment of one report. Whether the pop-up was open has to be noted
// then, because it is gone by the time a test can look.
struct Report
{
    bool changed;
    juce::String text;
    bool popupStillOpen;
};

class Recorder final : public InlineEditor::Listener
{
public:
    void inlineEditorFinished(InlineEditor* editor, bool changed, const juce::String& text) override
    {
        reports.push_back({changed, text, editor->getTextEditor() != nullptr});
        // Runs last, since it may delete the editor that is reporting. The recorder belongs to the
        // fixture and survives that.
        if (then)
            then();
    }

    std::vector<Report> reports;
    std::function<void()> then;
};

// The ways a pop-up can be closed. The keys and the focus loss arrive later as messages, while
// finish reports before it returns.
enum class Ending
{
    returnKey,
    escapeKey,
    clickOutside,
    focusLost,
    finishCommit,
    finishCancel
};

class InlineEditorTest : public ::testing::Test
{
protected:
    InlineEditorTest() { parent.setSize(200, 100); }

    // Opens the pop-up over the fixture's rectangle and returns its text field. The reference is
    // good only until the pop-up closes or another one replaces it.
    juce::TextEditor& open(const juce::String& text, bool multiLine = false)
    {
        editor->show(text, bounds, multiLine, &parent);
        juce::TextEditor* field = editor->getTextEditor();
        EXPECT_NE(field, nullptr);
        return *field;
    }

    // Hands the key straight to the field, so these tests need neither a window nor the keyboard
    // focus.
    static void press(juce::TextEditor& field, const juce::KeyPress& key) { field.keyPressed(key); }

    /// Selects everything (command-A), then types `text` key by key.
    static void retype(juce::TextEditor& field, const juce::String& text)
    {
        press(field, juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
        for (const juce::juce_wchar c : text)
            press(field, juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c));
    }

    // Closes the pop-up in one way, then delivers the queued messages, so the report has arrived
    // when this returns. It must return void because of the fatal assertion inside, which leaves
    // only this function and not the calling test.
    void end(juce::TextEditor& field, Ending ending)
    {
        switch (ending)
        {
        case Ending::returnKey:
            press(field, juce::KeyPress(juce::KeyPress::returnKey));
            break;
        case Ending::escapeKey:
            press(field, juce::KeyPress(juce::KeyPress::escapeKey));
            break;
        case Ending::clickOutside:
            // What JUCE's modal manager calls for a click on another component.
            ASSERT_NE(juce::Component::getCurrentlyModalComponent(), nullptr);
            juce::Component::getCurrentlyModalComponent()->inputAttemptWhenModal();
            break;
        case Ending::focusLost:
            field.focusLost(juce::Component::focusChangedByMouseClick);
            break;
        case Ending::finishCommit:
            editor->finish(true);
            break;
        case Ending::finishCancel:
            editor->finish(false);
            break;
        }
        // Return, Escape and the focus loss reach the listeners as messages.
        test::pumpPending();
    }

    // Checks every trace of an open pop-up: the editor's own state, the parent's children and
    // JUCE's modal component.
    void expectClosed()
    {
        EXPECT_EQ(editor->getTextEditor(), nullptr);
        EXPECT_FALSE(editor->isOpen());
        EXPECT_EQ(parent.getNumChildComponents(), 0);
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component parent;
    const juce::Rectangle<int> bounds{12, 30, 60, 14};
    Recorder recorder;
    // Held by pointer so that tests can delete it early. As the last member it is destroyed first,
    // while the recorder and the parent it uses still exist.
    std::unique_ptr<InlineEditor> editor = std::make_unique<InlineEditor>(&recorder);
};

TEST_F(InlineEditorTest, OpensABorderlessModalEditorExactlyOverTheRectangle)
{
    juce::TextEditor& field = open("0.50");
    juce::Component* popup = field.getParentComponent();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParentComponent(), &parent);
    EXPECT_EQ(popup->getBounds(), bounds);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->isCurrentlyModal());
    // The field covers the whole pop-up and has no border, so the text box is exactly the
    // rectangle that was asked for.
    EXPECT_EQ(field.getBounds(), popup->getLocalBounds());
    EXPECT_EQ(field.getText(), "0.50");
    EXPECT_FALSE(field.isMultiLine());
    EXPECT_TRUE(field.getName().isEmpty());
    EXPECT_EQ(field.getPasswordCharacter(), 0u);
    EXPECT_FALSE(field.isPopupMenuEnabled());
    EXPECT_EQ(field.getBorder(), juce::BorderSize<int>(0));
    EXPECT_EQ(field.findColour(juce::TextEditor::highlightColourId), juce::Colour(0xffd3d3d3));
    // The alpha is zero, so neither outline is visible, with or without the focus.
    EXPECT_EQ(field.findColour(juce::TextEditor::outlineColourId), juce::Colour(0x00ffffff));
    EXPECT_EQ(field.findColour(juce::TextEditor::focusedOutlineColourId), juce::Colour(0x00ffffff));
    EXPECT_EQ(field.getFont(), sharedFontOrDefault(&FontHolder::getRegular));
    EXPECT_TRUE(recorder.reports.empty());

    // Closing and opening again on the same object shows that it can be reused, and that the
    // multi-line choice belongs to each show.
    editor->finish(false);
    expectClosed();
    EXPECT_TRUE(open("a", true).isMultiLine());
}

TEST_F(InlineEditorTest, EveryEndingIsReportedOnceWhileThePopupStillExists)
{
    const struct
    {
        const char* name;
        const char* typed; // null: nothing typed
        Ending ending;
        // True only for an ending that commits and a text that differs from the opening one.
        // Typing "0.50" over "0.50" and pressing Return therefore reports no change.
        bool changed;
        // The field's text is reported even on a cancel: Escape after typing gives "0.7" with
        // changed false. A listener has to check the flag before it uses the text.
        const char* text;
    } cases[] = {
        {"Return without typing", nullptr, Ending::returnKey, false, "0.50"},
        {"Return after typing", "0.7", Ending::returnKey, true, "0.7"},
        {"click outside after typing", "0.7", Ending::clickOutside, true, "0.7"},
        {"focus lost after typing", "0.7", Ending::focusLost, true, "0.7"},
        {"the same text typed again", "0.50", Ending::returnKey, false, "0.50"},
        {"Escape after typing", "0.7", Ending::escapeKey, false, "0.7"},
        {"finish(true) after typing", "0.7", Ending::finishCommit, true, "0.7"},
        {"finish(false) after typing", "0.7", Ending::finishCancel, false, "0.7"},
    };
    for (const auto& c : cases)
    {
        // All cases share one editor and recorder, so earlier reports are cleared before the next
        // pop-up opens.
        recorder.reports.clear();
        juce::TextEditor& field = open("0.50");
        if (c.typed != nullptr)
            retype(field, c.typed);
        end(field, c.ending);
        ASSERT_EQ(recorder.reports.size(), 1u) << c.name;
        EXPECT_EQ(recorder.reports[0].changed, c.changed) << c.name;
        EXPECT_EQ(recorder.reports[0].text, c.text) << c.name;
        EXPECT_TRUE(recorder.reports[0].popupStillOpen) << c.name;
        expectClosed();
        // Nothing further comes of the pop-up's deletion.
        test::pumpPending();
        EXPECT_EQ(recorder.reports.size(), 1u) << c.name;
    }
}

// Three endings are queued before any is delivered. The Return comes first and decides the report;
// the focus loss and the Escape then find the pop-up closed and add nothing.
TEST_F(InlineEditorTest, ReturnAndAFocusLossQueuedTogetherAreOneReport)
{
    juce::TextEditor& field = open("0.50");
    retype(field, "0.9");
    press(field, juce::KeyPress(juce::KeyPress::returnKey));
    field.focusLost(juce::Component::focusChangedByMouseClick);
    press(field, juce::KeyPress(juce::KeyPress::escapeKey));
    test::pumpPending();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_TRUE(recorder.reports[0].changed);
    EXPECT_EQ(recorder.reports[0].text, "0.9");
    expectClosed();
}

TEST_F(InlineEditorTest, AMultiLineEditorToldSoTakesReturnAsANewLine)
{
    juce::TextEditor& field = open("", true);
    // Being multi-line is not enough for Return to add a line; the caller sets this on the field
    // after opening it.
    field.setReturnKeyStartsNewLine(true);
    retype(field, "a");
    press(field, juce::KeyPress(juce::KeyPress::returnKey));
    press(field, juce::KeyPress('b', juce::ModifierKeys(), 'b'));
    test::pumpPending();
    EXPECT_TRUE(recorder.reports.empty());
    EXPECT_EQ(field.getText(), "a\nb");

    // No messages are pumped before the check that follows, because finish reports directly.
    editor->finish(true);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "a\nb");
    EXPECT_TRUE(recorder.reports[0].changed);
}

TEST_F(InlineEditorTest, FinishWithoutAPopupDoesNothing)
{
    editor->finish(true);
    editor->finish(false);
    EXPECT_TRUE(recorder.reports.empty());
    expectClosed();
}

TEST_F(InlineEditorTest, ANewPopupReplacesTheOpenOneWithoutReportingIt)
{
    juce::TextEditor& first = open("one");
    // The plain reference dangles once the second pop-up opens. The safe pointer turns null when
    // its component is deleted, so it can still be asked.
    const juce::Component::SafePointer<juce::TextEditor> old(&first);
    retype(first, "changed");
    juce::TextEditor& second = open("two");
    EXPECT_EQ(old.getComponent(), nullptr) << "the old pop-up is deleted";
    EXPECT_EQ(parent.getNumChildComponents(), 1);
    EXPECT_TRUE(second.getParentComponent()->isCurrentlyModal());
    // Gives anything still queued by the first pop-up the chance to arrive, so a late report would
    // show up here.
    test::pumpPending();
    EXPECT_TRUE(recorder.reports.empty());

    // Returning "two" unedited must count as unchanged. Compared with "one", the opening text of
    // the first pop-up, it would look like a change.
    press(second, juce::KeyPress(juce::KeyPress::returnKey));
    test::pumpPending();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_FALSE(recorder.reports[0].changed) << "compared with the second opening text";
    EXPECT_EQ(recorder.reports[0].text, "two");
}

TEST_F(InlineEditorTest, DeletingTheOwnerWhileOpenDeletesThePopupWithoutReporting)
{
    juce::TextEditor& field = open("0.50");
    retype(field, "0.7");
    press(field, juce::KeyPress(juce::KeyPress::returnKey)); // queued, never delivered
    // The Return is still waiting in the message queue. Its delivery after this must not reach the
    // deleted editor or the listener.
    editor.reset();
    EXPECT_EQ(parent.getNumChildComponents(), 0);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    test::pumpPending();
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(InlineEditorTest, AListenerMayDeleteTheInlineEditorFromItsReport)
{
    juce::TextEditor& field = open("0.50");
    // Deletes the editor from inside its own report, so the code that called the listener may not
    // touch its members afterwards.
    recorder.then = [this] { editor.reset(); };
    press(field, juce::KeyPress(juce::KeyPress::returnKey));
    test::pumpPending();
    EXPECT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(parent.getNumChildComponents(), 0);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
}

// In a real window (scripts/with-display; skipped without a display): the pop-up takes the
// focus with all its text selected, and a click of the system's mouse beside it commits.
class WindowedInlineEditor : public InlineEditorTest
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so nothing tries to open a
        // window on a machine without a display.
        if (juce::Desktop::getInstance().isHeadless())
            GTEST_SKIP() << "no display: run under scripts/with-display";
    }
};

TEST_F(WindowedInlineEditor, TypingReplacesTheTextAndAClickBesideThePopupCommits)
{
    parent.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    parent.setVisible(true);
    parent.toFront(true);
    // The window system grants the focus in its own time, so the test waits for it before the
    // pop-up can ask for it in turn.
    ASSERT_TRUE(test::pumpUntil([this] { return parent.getPeer()->isFocused(); }));

    juce::TextEditor& field = open("0.50");
    ASSERT_TRUE(test::pumpUntil([&field] { return field.hasKeyboardFocus(false); }));
    // The four characters of "0.50" are selected. The typing below sends no select-all first, so
    // the first key has to replace them for the report to read "0.7".
    EXPECT_EQ(field.getHighlightedRegion(), juce::Range<int>(0, 4));
    for (const juce::juce_wchar c : juce::String("0.7"))
        field.keyPressed(juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c));

    juce::ComponentPeer* peer = parent.getPeer();
    // The pop-up covers x from 12 to 72 and y from 30 to 44, so this point lies beside it but
    // still within the 200 by 100 parent.
    const juce::Point<float> beside(150.0f, 80.0f);
    const juce::int64 time = juce::Time::currentTimeMillis();
    // The click goes in through the window's peer, so it takes JUCE's own route to the modal
    // pop-up and no test code calls the modal handler. This is the press; the second event,
    // without a button, is the release 20 ms later.
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, beside,
                           juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                           juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, time);
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, beside,
                           juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, time + 20);
    test::pumpPending();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_TRUE(recorder.reports[0].changed);
    EXPECT_EQ(recorder.reports[0].text, "0.7");
    expectClosed();
    // Closes the native window while the parent is still whole and JUCE is still running.
    parent.removeFromDesktop();
}

} // namespace
} // namespace velmora
