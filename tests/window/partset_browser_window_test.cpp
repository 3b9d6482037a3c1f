// The partset browser under the user's hand: clicks on its items audition them, "Cancel"
// brings the program back and a double click keeps the partset.

#include "core/undo/undo_history.h"
#include "editor/partsets/partset_browser.h"
#include "editor/partsets/partset_popups.h"
#include "tests/window/editor_window.h"

namespace velmora::test
{
namespace
{

constexpr int kHighpass = 0;
constexpr int kToneId = 3;

class PartsetBrowserWindow : public EditorWindow
{
protected:
    void SetUp() override
    {
        EditorWindow::SetUp();
        if (core == nullptr)
            return;
        PartsetInfo tone;
        tone.name = "Tone";
        tone.groupName = "Filters";
        tone.parameters = {{kHighpass, "Highpass"}};
        tone.browserX = 20;
        tone.browserY = 0;
        core->getPartsetRegistry()->addPartset(kToneId, tone);
        core->getPartsetRegistry()->setFactoryPartsetsXml(
            "Tone", "<Partsets><Partset Name=\"Bright\"><Parameters Highpass=\"0.1\"/></Partset>"
                    "<Partset Name=\"Dark\"><Parameters Highpass=\"0.3\"/></Partset></Partsets>");
    }

    PartsetBrowserComponent* browser() { return editor->getPartsetPopups().getBrowser(); }

    /// The screen centre of the browser's item (the root is row 0).
    juce::Point<int> item(int row)
    {
        auto& tree = browser()->getTree();
        return onScreen(tree, {60, row * 18 + 9});
    }
};

TEST_F(PartsetBrowserWindow, ClickedItemsAreAuditionedAndCancelBringsTheProgramBack)
{
    openEditor();
    const float before = value(kHighpass);
    const auto steps = undoSteps();
    editor->handleCommand(1024, kToneId);
    ASSERT_TRUE(loopUntil([this] { return browser() != nullptr && browser()->isShowing(); }));
    loopFor(100);

    click(item(1));
    EXPECT_TRUE(loopUntil([this] { return std::abs(value(kHighpass) - 0.1f) < 1e-6f; }));
    click(item(2));
    EXPECT_TRUE(loopUntil([this] { return std::abs(value(kHighpass) - 0.3f) < 1e-6f; }));

    // The 288-pixel browser reaches below the 210-pixel product panel, which clips its buttons
    // away from the pointer: the button is pressed in code.
    browser()->getCancelButton().triggerClick();
    EXPECT_TRUE(loopUntil([this] { return browser() == nullptr; }));
    EXPECT_NEAR(value(kHighpass), before, 1e-6f);
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(PartsetBrowserWindow, ADoubleClickKeepsThePartset)
{
    openEditor();
    editor->handleCommand(1024, kToneId);
    ASSERT_TRUE(loopUntil([this] { return browser() != nullptr && browser()->isShowing(); }));
    loopFor(100);

    moveTo(item(2));
    xdo({"click", "--repeat", "2", "--delay", "60", "1"});
    EXPECT_TRUE(loopUntil([this] { return browser() == nullptr; }));
    EXPECT_NEAR(value(kHighpass), 0.3f, 1e-6f);
}

} // namespace
} // namespace velmora::test
