// The dialogs and alerts in real windows, answered through their own buttons and keys. They
// need a display with a window manager (scripts/with-display) and skip without one.

#include "tests/support/temporary_home.h"
#include "tests/ui/dialogs/dialog_test_support.h"
#include "ui/dialogs/generic_name_dialog.h"
#include "ui/dialogs/new_folder_dialog.h"
#include "ui/views/focus_aware_views.h"
#include "ui/views/paint_me_later.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora
{
namespace
{

using test::AlertRecord;
using test::RecordingAlertCallback;
using test::RecordingDialogCallback;

// Every test here follows one path: open a window, pick it up as the current modal component,
// answer it through its own controls, then run the message loop until the effect shows. JUCE
// delivers clicks, modal results and window deletion through that loop, so an expectation placed
// right after the call that causes it would look too early.
class WindowedDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, but GoogleTest still calls TearDown,
        // whose loop then finds no modal component and ends at once.
        if (juce::Desktop::getInstance().isHeadless())
            GTEST_SKIP() << "no display: run under scripts/with-display";
    }

    void TearDown() override
    {
        // Whatever a failed test left open is closed here, before JUCE shuts down.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            // Ending the modal state takes this component off the modal stack, so the next pass
            // sees the one beneath it; callbacks and deletion are only queued, which is why the
            // loop is pumped each time.
            modal->exitModalState(0);
            test::pumpPending();
        }
    }

    static juce::Component* modal() { return juce::Component::getCurrentlyModalComponent(); }

    /// Puts `window` on the desktop in front and waits until it has the keyboard.
    static bool showFocused(juce::Component& window)
    {
        // This has to come first: a component has a peer only while it is on the desktop, and the
        // wait below dereferences that peer without a check.
        window.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        window.setVisible(true);
        window.toFront(true);
        return test::pumpUntil([&window] { return window.getPeer()->isFocused(); });
    }

    // Waits until the frontmost modal component is a `Type`. Another kind of window in front keeps
    // it waiting, and the result is null if the wait ends without a match, so callers assert on it
    // before use.
    template <typename Type> static Type* waitForModal()
    {
        Type* found = nullptr;
        test::pumpUntil([&found] { return (found = dynamic_cast<Type*>(modal())) != nullptr; });
        return found;
    }

    // Looks only at direct children and takes the last one with that exact text. The click is
    // posted rather than run here, so the caller must pump the loop to see its effect. A missing
    // button fails the test but returns only from this helper, not from the test body.
    static void click(juce::Component& window, const juce::String& text)
    {
        juce::TextButton* found = nullptr;
        for (auto* child : window.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*>(child);
                button != nullptr && button->getButtonText() == text)
                found = button;
        ASSERT_NE(found, nullptr) << text;
        found->triggerClick();
    }

    // As a fixture member this outlives the locals of each test body and the loop in TearDown, so
    // windows and components are gone before JUCE shuts down.
    juce::ScopedJuceInitialiser_GUI juce;
};

TEST_F(WindowedDialogs, AlertsAnswerOneForTheirFirstButtonAndZeroOtherwise)
{
    juce::Component owner;
    const struct
    {
        bool yesNo;
        const char* button;
        int expected;
    } cases[] = {{false, "OK", 1}, {true, "Yes", 1}, {true, "No", 0}};
    for (const auto& c : cases)
    {
        // The callback writes into this record by reference, so the record is declared first and
        // must live until the callback has been deleted.
        AlertRecord record;
        auto callback = std::make_unique<RecordingAlertCallback>(record);
        if (c.yesNo)
            showYesNoAlert(kQuestionIcon, "Replace it?", std::move(callback), &owner);
        else
            showOkAlert(kWarningIcon, "Saved.", std::move(callback));
        auto* alert = waitForModal<juce::AlertWindow>();
        ASSERT_NE(alert, nullptr) << c.button;
        EXPECT_EQ(alert->getName(), "Velmora");
        click(*alert, c.button);
        // The alert owns the callback by now; waiting for its deletion, not just for an answer,
        // also shows that the alert let go of it.
        ASSERT_TRUE(test::pumpUntil([&record] { return record.deleted; })) << c.button;
        EXPECT_EQ(record.result, c.expected) << c.button;
    }

    // Escape dismisses an "OK" alert.
    AlertRecord escaped;
    showOkAlert(kWarningIcon, "Saved.", std::make_unique<RecordingAlertCallback>(escaped));
    auto* alert = waitForModal<juce::AlertWindow>();
    ASSERT_NE(alert, nullptr);
    // Called through the base class, where keyPressed is public; virtual dispatch still reaches
    // the alert's own handler.
    static_cast<juce::Component*>(alert)->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(test::pumpUntil([&escaped] { return escaped.deleted; }));
    EXPECT_EQ(escaped.result, 0);
}

TEST_F(WindowedDialogs, ANameDialogClosesWithOkCancelEscapeOrItsCloseButton)
{
    enum class Close
    {
        ok,
        returnKey,
        cancel,
        escape,
        closeButton
    };
    for (const auto& [how, expected] : {std::pair{Close::ok, true},
                                        {Close::returnKey, true},
                                        {Close::cancel, false},
                                        {Close::escape, false},
                                        {Close::closeButton, false}})
    {
        // Shared, so that the test can still read the counts after the window has gone.
        auto callback = std::make_shared<RecordingDialogCallback>();
        auto dialog = GenericNameDialog::create("Pads", nullptr);
        // Taken before the dialog is moved away; it turns null if the dialog is deleted, where a
        // raw pointer would dangle.
        const juce::Component::SafePointer<GenericNameDialog> name(dialog.get());
        showModalDialog("Rename", std::move(dialog), callback, juce::Colour(kDialogBackground),
                        true, kCloseButtonOnly, 1.5);
        auto* window = waitForModal<VEXModalDialogWindow>();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(name.getComponent(), nullptr);
        EXPECT_EQ(window->getContentComponent()->getWidth(), 510);
        const juce::Component::SafePointer<juce::Component> shown(window);

        auto& editor = name->getTextEditor();
        switch (how)
        {
        case Close::ok:
            name->getOkButton().triggerClick();
            break;
        case Close::returnKey:
            // The key goes straight to the text field, so this case does not depend on which
            // window has the keyboard.
            editor.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
            break;
        case Close::cancel:
            name->getCancelButton().triggerClick();
            break;
        case Close::escape:
            editor.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
            break;
        case Close::closeButton:
            window->closeButtonPressed();
            break;
        }
        ASSERT_TRUE(test::pumpUntil([&shown] { return shown == nullptr; }))
            << "the window is deleted once dismissed";
        // Exactly one call: a dismissal reported once by the button and again by the closing
        // window would give 2, a silent one 0.
        EXPECT_EQ(callback->calls, 1);
        EXPECT_EQ(callback->ok, expected);
    }
}

TEST_F(WindowedDialogs, TheNewFolderDialogRefusesThenCreatesTheFolder)
{
    const test::TemporaryHome home;
    const juce::File parent = home.scratch();
    juce::Array<juce::File> created;
    juce::Component browser;
    showNewFolderDialog(parent.getFullPathName(), &browser, 1.0,
                        [&created](const juce::File& folder) { created.add(folder); });
    auto* window = waitForModal<VEXModalDialogWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "New Folder Name");
    // The name dialog is not the window's content itself but the first child of that content.
    auto* name =
        dynamic_cast<GenericNameDialog*>(window->getContentComponent()->getChildComponent(0));
    ASSERT_NE(name, nullptr);

    // A hidden folder's name is refused in an alert (its text is checked without a display);
    // the dialog stays open with the user's text.
    name->getTextEditor().setText(".cache");
    name->getOkButton().triggerClick();
    auto* refusal = waitForModal<juce::AlertWindow>();
    ASSERT_NE(refusal, nullptr);
    click(*refusal, "OK");
    // The same pointer as before: the first window survived the refusal and is frontmost again,
    // not replaced by a new one.
    ASSERT_EQ(waitForModal<VEXModalDialogWindow>(), window);
    EXPECT_EQ(name->getTextEditor().getText(), ".cache");

    name->getTextEditor().setText(" Strings ");
    name->getOkButton().triggerClick();
    ASSERT_TRUE(test::pumpUntil([&created] { return created.size() == 1; }));
    // The surrounding spaces are dropped, so " Strings " becomes "Strings". Had the refused
    // ".cache" been created, it would be the first entry and fail here.
    EXPECT_EQ(created[0], parent.getChildFile("Strings"));
    EXPECT_TRUE(created[0].isDirectory());
}

class EmptyModel final : public juce::ListBoxModel
{
public:
    int getNumRows() override { return 3; }
    void paintListBoxItem(int, juce::Graphics&, int, int, bool) override {}
};

TEST_F(WindowedDialogs, AListFollowsTheKeyboardFocusInAndOut)
{
    EmptyModel model;
    juce::Component window;
    // Declared after its model and its parent, so it is destroyed before either of them.
    vex::ListBox list("Programs", &model);
    juce::TextEditor other;
    window.setBounds(0, 0, 200, 200);
    list.setBounds(0, 0, 200, 100);
    other.setBounds(0, 100, 200, 30);
    window.addAndMakeVisible(list);
    window.addAndMakeVisible(other);
    ASSERT_TRUE(showFocused(window));

    list.grabKeyboardFocus();
    test::pumpUntil([&list] { return list.isFocused(); });
    EXPECT_TRUE(list.isFocused());
    other.grabKeyboardFocus();
    test::pumpUntil([&list] { return !list.isFocused(); });
    EXPECT_FALSE(list.isFocused());
}

TEST_F(WindowedDialogs, AnAnsweredAlertGivesTheKeysBackToWhatHadThem)
{
    juce::Component window;
    juce::TextEditor first, second;
    window.setBounds(0, 0, 200, 100);
    first.setBounds(0, 0, 200, 30);
    second.setBounds(0, 50, 200, 30);
    window.addAndMakeVisible(first);
    window.addAndMakeVisible(second);
    ASSERT_TRUE(showFocused(window));
    // The second field, not the window's first: what the window would pick by itself.
    second.grabKeyboardFocus();
    ASSERT_TRUE(test::pumpUntil([&second] { return second.hasKeyboardFocus(false); }));

    AlertRecord record;
    showYesNoAlert(kQuestionIcon, "Remove it?", std::make_unique<RecordingAlertCallback>(record),
                   &window);
    auto* alert = waitForModal<juce::AlertWindow>();
    ASSERT_NE(alert, nullptr);
    // True accepts focus on any child of the alert, such as a button; the checks on `second` pass
    // false and want that very field.
    ASSERT_TRUE(test::pumpUntil([alert] { return alert->hasKeyboardFocus(true); }));
    click(*alert, "No");
    ASSERT_TRUE(test::pumpUntil([&record] { return record.deleted; }));
    EXPECT_TRUE(second.hasKeyboardFocus(false));
}

class CountingPanel final : public juce::Component
{
public:
    void paint(juce::Graphics& g) override
    {
        ++paints;
        g.fillAll(juce::Colours::black);
    }

    // Never reset; the test compares it with a value saved earlier.
    int paints = 0;
};

TEST_F(WindowedDialogs, ABurstOfDeferredRepaintsPaintsOnceAfterTheLastAndStops)
{
    CountingPanel panel;
    panel.setBounds(0, 0, 100, 100);
    panel.addToDesktop(0);
    panel.setVisible(true);
    ASSERT_TRUE(test::pumpUntil([&panel] { return panel.paints > 0; }));
    const auto quiet = [&panel]
    {
        // The window manager may expose a new window more than once.
        for (int i = 0, last = -1; i < 50 && last != panel.paints; ++i)
        {
            last = panel.paints;
            test::runLoopFor(200);
        }
    };
    quiet();

    // Restarted every few milliseconds for four times its delay: a repaint that every start
    // postpones comes once, after the last start. One that keeps its first start would come
    // inside the burst, and one not deferred at all with every start.
    constexpr int delay = PaintMeLater::kResizeDelayMs;
    const auto now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    PaintMeLater later(&panel);
    for (int burst = 0; burst < 5; ++burst)
    {
        const int before = panel.paints;
        double last = now();
        const double first = last;
        double longestGap = 0.0;
        later.startTimer(delay);
        while (last - first < 4.0 * delay)
        {
            test::runLoopFor(5);
            longestGap = std::max(longestGap, now() - last);
            last = now();
            later.startTimer(delay);
        }
        // Read before the loop runs again, so the deferred repaint awaited next is not counted as
        // part of the burst.
        const int inBurst = panel.paints - before;
        ASSERT_TRUE(test::pumpUntil([&panel, before] { return panel.paints > before; }));
        // The timer itself counts a start against the time since it last looked, up to one
        // gap; a burst whose loop stalled for half the delay tells nothing, so it is tried
        // again.
        if (longestGap > delay / 2.0)
        {
            // Lets late repaints settle, so that they do not count against the next burst.
            quiet();
            continue;
        }
        EXPECT_EQ(inBurst, 0) << "painted inside the burst";
        test::runLoopFor(3 * delay);
        EXPECT_EQ(panel.paints, before + 1);
        EXPECT_FALSE(later.isTimerRunning()) << "no further repaint is due";

        // A component deleted before the timer fires is left alone.
        auto gone = std::make_unique<juce::Component>();
        PaintMeLater orphan(gone.get());
        orphan.startTimer(1);
        // The loop has not run since the timer started, so the component is gone before the
        // callback can be delivered.
        gone.reset();
        ASSERT_TRUE(test::pumpUntil([&orphan] { return !orphan.isTimerRunning(); }));
        return;
    }
    // Reached only when all five bursts stalled; one usable burst returns above.
    GTEST_SKIP() << "the message loop stalled past half the delay in every burst";
}

} // namespace
} // namespace velmora
