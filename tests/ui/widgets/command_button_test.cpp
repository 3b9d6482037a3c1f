/*
 * Drives the command widgets by calling their mouse handlers directly, then checks the results:
 * the id and argument pairs collected in rig.commands.sent, parameter values in the core, and
 * pixels in snapshots. Most widgets come from the rig's factory, while the program name box is
 * built directly with the command handler. The history buttons learn of a change only on a tick,
 * so those tests act, call tickAll and then look.
 */
#include "tests/ui/widgets/widget_rig.h"
#include "ui/resources/font_holder.h"
#include "ui/widgets/command_button.h"
#include "ui/widgets/image_panel.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/program_name_component.h"
#include "ui/widgets/vex_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmora
{
namespace
{

using Commands = std::vector<std::pair<int, int>>;

class CommandWidgetTest : public ::testing::Test
{
protected:
    // Both points are in the target's own coordinates. No drag or exit event comes between the two
    // calls, so the widget has to judge from the release position alone whether it was let go over
    // itself.
    static void press(juce::Component& target, juce::Point<float> down, juce::Point<float> up)
    {
        target.mouseDown(test::WidgetRig::mouseAt(target, down));
        target.mouseUp(test::WidgetRig::mouseAt(target, up));
    }

    // The loops follow the size of a, so both images should have the same size for the count to
    // mean anything.
    static int countDiffering(const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
        return count;
    }

    // A fixture member outlives the widgets, which are locals of the test bodies, and GoogleTest
    // builds a new fixture for each test, so no sent commands carry over.
    test::WidgetRig rig;
};

TEST_F(CommandWidgetTest, ACommandButtonSendsItsIdWhenReleasedOverItself)
{
    std::unique_ptr<CommandButton> button(
        rig.create<CommandButton>(widgettype::kCommandButton, 1021, {}, 30, 20));
    ASSERT_NE(button, nullptr);
    // For a plain command button the widget id doubles as the command id.
    EXPECT_EQ(button->getCommandId(), 1021);

    press(*button, {5.0f, 5.0f}, {6.0f, 7.0f});
    EXPECT_EQ(rig.commands.sent, (Commands{{1021, 0}}));

    // Released outside, or over a child, it sends nothing.
    press(*button, {5.0f, 5.0f}, {31.0f, 7.0f});
    juce::Component child;
    // The child covers columns 20 to 29, so a release at (25, 7) is within the button's bounds and
    // still belongs to the child.
    child.setBounds(20, 0, 10, 20);
    button->addAndMakeVisible(child);
    press(*button, {5.0f, 5.0f}, {25.0f, 7.0f});
    button->removeChildComponent(&child);
    EXPECT_EQ(rig.commands.sent.size(), 1u);
    // The pressed state ends with the release even when no command is sent.
    EXPECT_FALSE(button->isPressed());

    button->setCommandArgument(3);
    // The corner (0, 0) still counts as inside. The argument 3 arrives as the second half of the
    // pair, which was 0 before it was set.
    press(*button, {5.0f, 5.0f}, {0.0f, 0.0f});
    ASSERT_EQ(rig.commands.sent.size(), 2u);
    EXPECT_EQ(rig.commands.sent.back(), std::make_pair(1021, 3));

    // The partset buttons send their own commands, whatever their widget id.
    std::unique_ptr<CommandButton> open(
        rig.create<CommandButton>(widgettype::kPartsetOpen, 7, {}, 10, 10));
    std::unique_ptr<CommandButton> save(
        rig.create<CommandButton>(widgettype::kPartsetSave, 8, {}, 10, 10));
    rig.commands.sent.clear();
    press(*open, {1.0f, 1.0f}, {2.0f, 2.0f});
    press(*save, {1.0f, 1.0f}, {2.0f, 2.0f});
    EXPECT_EQ(rig.commands.sent, (Commands{{1024, 0}, {1025, 0}}));
}

TEST_F(CommandWidgetTest, ACommandButtonPaintsWithItsPainterByState)
{
    std::unique_ptr<CommandButton> button(
        rig.create<CommandButton>(widgettype::kCommandButton, 5, {}, 8, 8));
    ASSERT_NE(button, nullptr);
    // Until a painter is set, the button fills itself with this colour.
    EXPECT_EQ(test::WidgetRig::snapshot(*button).getPixelAt(4, 4), juce::Colour(0xff00ffff));

    const auto fill = [](juce::Colour colour)
    {
        auto drawable = std::make_unique<juce::DrawablePath>();
        juce::Path path;
        // The path is only 2 by 2 in an 8 by 8 button, so colour at (4, 4) appears only if the
        // painter scales the drawable up.
        path.addRectangle(0.0f, 0.0f, 2.0f, 2.0f);
        drawable->setPath(path);
        drawable->setFill(colour);
        return drawable;
    };
    // The drawables are for the resting, pressed and hovered states, in that order. With null for
    // the third, hovering falls back to the first.
    button->setPainter(std::make_unique<CommandButton::SVGPainter>(
        fill(juce::Colours::red), fill(juce::Colours::green), nullptr));
    const auto centre = [&button] { return test::WidgetRig::snapshot(*button).getPixelAt(4, 4); };
    EXPECT_EQ(centre(), juce::Colours::red);
    button->mouseEnter(test::WidgetRig::mouseAt(*button, {1.0f, 1.0f}));
    EXPECT_EQ(centre(), juce::Colours::red); // no third drawable
    button->mouseDown(test::WidgetRig::mouseAt(*button, {1.0f, 1.0f}));
    EXPECT_EQ(centre(), juce::Colours::green);
    // Leaving the button while it is held cancels the press, so the resting drawable is back
    // without a mouseUp.
    button->mouseExit(test::WidgetRig::mouseAt(*button, {1.0f, 1.0f}));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(centre(), juce::Colours::red);
}

TEST_F(CommandWidgetTest, AnUndoButtonFollowsTheHistoryAndUndoes)
{
    std::unique_ptr<UndoRedoButton> undo(
        rig.create<UndoRedoButton>(widgettype::kUndoRedoButton, 1, {}));
    std::unique_ptr<UndoRedoButton> redo(
        rig.create<UndoRedoButton>(widgettype::kUndoRedoButton, 2, {}));
    // This toggle is bound to parameter 0 and is there to put one step into the history.
    std::unique_ptr<VEXButton> toggle(rig.create<VEXButton>(widgettype::kButton, 3, {0}));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(toggle, nullptr);
    redo->setRedo(true);
    EXPECT_EQ(undo->getBounds(), juce::Rectangle<int>(0, 0, 18, 18));

    rig.factory.tickAll();
    EXPECT_FALSE(undo->isEnabledForHistory());
    // The disabled look is kept as a baseline: the enabled button must differ from it, and the
    // button must match it exactly once the step is undone.
    const juce::Image disabled = test::WidgetRig::snapshot(*undo);

    // The value is set to 0 first and the toggle told to read it, so the press is sure to go from
    // 0 to 1. Only that press becomes a history step, since a single undo leaves nothing more to
    // undo.
    rig.core.setParameterNotifyingHost(0, 0.0f);
    toggle->refresh();
    press(*toggle, {5.0f, 5.0f}, {5.0f, 5.0f});
    rig.factory.tickAll();
    EXPECT_TRUE(undo->isEnabledForHistory());
    EXPECT_FALSE(redo->isEnabledForHistory());
    EXPECT_GT(countDiffering(disabled, test::WidgetRig::snapshot(*undo)), 10);

    // Released outside it does nothing; over it, it undoes, and then redo is possible.
    press(*undo, {5.0f, 5.0f}, {19.0f, 5.0f});
    EXPECT_FLOAT_EQ(rig.core.getValue(0), 1.0f);
    press(*undo, {5.0f, 5.0f}, {5.0f, 5.0f});
    EXPECT_NEAR(rig.core.getValue(0), 0.0f, 1e-6f);
    rig.factory.tickAll();
    EXPECT_FALSE(undo->isEnabledForHistory());
    EXPECT_TRUE(redo->isEnabledForHistory());
    EXPECT_EQ(countDiffering(disabled, test::WidgetRig::snapshot(*undo)), 0);

    press(*redo, {5.0f, 5.0f}, {5.0f, 5.0f});
    EXPECT_FLOAT_EQ(rig.core.getValue(0), 1.0f);
    // The history buttons act on the history directly and send nothing through the command
    // handler.
    EXPECT_TRUE(rig.commands.sent.empty());
}

TEST_F(CommandWidgetTest, ImagePanelsDrawTheirOwnCopyOfThePicture)
{
    // Left pixel red, right pixel blue.
    juce::Image picture(juce::Image::ARGB, 2, 1, true);
    picture.setPixelAt(0, 0, juce::Colours::red);
    picture.setPixelAt(1, 0, juce::Colours::blue);

    std::unique_ptr<ImagePanel> plain(
        rig.create<ImagePanel>(widgettype::kImagePanel, 1, {}, 20, 10));
    std::unique_ptr<ImagePanel> scaled(
        rig.create<ImagePanel>(widgettype::kScaledImagePanel, 2, {}, 20, 10));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(plain->getPreferredWidth(), 20);
    EXPECT_EQ(scaled->getPreferredHeight(), 10);
    // Without an image the panel paints nothing, so the snapshot stays transparent.
    EXPECT_EQ(test::WidgetRig::snapshot(*plain).getPixelAt(0, 0).getAlpha(), 0);

    plain->setImage(picture);
    scaled->setImage(picture);
    const juce::Image atSize = test::WidgetRig::snapshot(*plain);
    EXPECT_EQ(atSize.getPixelAt(0, 0), juce::Colours::red);
    EXPECT_EQ(atSize.getPixelAt(1, 0), juce::Colours::blue);
    // The plain panel draws the 2 by 1 picture at its own size in the top left corner and leaves
    // the rest clear.
    EXPECT_EQ(atSize.getPixelAt(5, 5).getAlpha(), 0);
    const juce::Image stretched = test::WidgetRig::snapshot(*scaled);
    // Stretched to 20 by 10, each source pixel covers about ten columns. Columns 2 and 17 are well
    // away from the seam at 10, where scaling may blend the two colours.
    EXPECT_EQ(stretched.getPixelAt(2, 8), juce::Colours::red);
    EXPECT_EQ(stretched.getPixelAt(17, 1), juce::Colours::blue);

    // Painting into the drawn copy changes what shows, not the picture given.
    scaled->getImage().setPixelAt(1, 0, juce::Colours::green);
    scaled->repaint();
    EXPECT_EQ(test::WidgetRig::snapshot(*scaled).getPixelAt(17, 1), juce::Colours::green);
    // Copying a juce::Image shares its pixels, so this holds only because the panel made a real
    // duplicate.
    EXPECT_EQ(picture.getPixelAt(1, 0), juce::Colours::blue);

    std::unique_ptr<BlockColourWidget> block(
        rig.create<BlockColourWidget>(widgettype::kBlockColourWidget, 3, {}, 6, 6));
    ASSERT_NE(block, nullptr);
    const juce::Image empty = test::WidgetRig::snapshot(*block);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(empty.getPixelAt(x, y).getAlpha(), 0);
    // The casts give both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (juce::Component* through :
         {static_cast<juce::Component*>(plain.get()), static_cast<juce::Component*>(block.get())})
    {
        bool self = true;
        bool children = false;
        through->getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self);
        EXPECT_TRUE(children);
    }
}

TEST_F(CommandWidgetTest, ALabelSizesItselfToItsText)
{
    // No size is passed here, because the label works out its bounds from its text and font.
    std::unique_ptr<MetroTextLabel> label(
        rig.create<MetroTextLabel>(widgettype::kMetroTextLabel, 1, {}));
    std::unique_ptr<MetroTextLabel> big(rig.create<MetroTextLabel>(widgettype::kBigLabel, 2, {}));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(label->getColour(), juce::Colour(0xff505050));
    EXPECT_EQ(label->getJustification(), juce::Justification::centredLeft);
    EXPECT_EQ(big->getColour(), juce::Colour(0xff1d1d1d));
    EXPECT_EQ(label->getFont().getTypefacePtr(),
              FontHolder::getInstance()->getRegular().getTypefacePtr());
    EXPECT_EQ(big->getFont().getTypefacePtr(),
              FontHolder::getInstance()->getSemibold().getTypefacePtr());

    label->setText("Detune");
    // The expected width is measured with the label's own font, so the test does not depend on
    // exact glyph widths. The check against 10 rules out a match between two empty widths.
    const int width = label->getFont().getStringWidth("Detune");
    EXPECT_GT(width, 10);
    EXPECT_EQ(label->getWidth(), width);
    EXPECT_EQ(label->getHeight(), 12); // 11.5 rounded up
    // A new font must trigger the sizing again, with the text unchanged.
    label->setFont(label->getFont().withHeight(20.0f));
    EXPECT_GT(label->getWidth(), width);
    EXPECT_EQ(label->getHeight(), 20);

    // The text shows in the label's colour.
    label->setColour(juce::Colours::black);
    const juce::Image shot = test::WidgetRig::snapshot(*label);
    bool inked = false;
    // One nearly opaque pixel is enough. The limit of 200 passes over faint antialiased edges.
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            inked = inked || shot.getPixelAt(x, y).getAlpha() > 200;
    EXPECT_TRUE(inked);
    bool self = true;
    bool children = false;
    label->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_TRUE(children);
}

TEST_F(CommandWidgetTest, TheProgramNameBoxOpensTheManagerAndStepsWithTheWheel)
{
    ProgramNameComponent box(&rig.commands);
    box.setSize(120, 20);
    // The release alone opens the manager, with no mouseDown needed before it.
    box.mouseUp(test::WidgetRig::mouseAt(box, {5.0f, 5.0f}));
    EXPECT_EQ(rig.commands.sent, (Commands{{1021, 0}}));

    struct Case
    {
        float deltaX, deltaY;
        bool shift;
        Commands commands;
    };
    // Up sends 1001 and down 1002, one command per event whatever its size. Without shift only
    // deltaY counts. With shift deltaX goes first and deltaY is used when deltaX is 0, which is
    // why (0.1, -0.1) gives 1001 and not 1002.
    for (const Case& c : {
             Case{0.0f, 0.0f, false, {}}, // no movement: no program change
             Case{0.0f, 0.1f, false, {{1001, 0}}},
             Case{0.0f, -0.1f, false, {{1002, 0}}},
             Case{-0.1f, 0.0f, false, {}}, // sideways without shift counts for nothing
             Case{0.1f, 0.0f, false, {}},
             Case{0.0f, 0.0f, true, {}},
             Case{-0.1f, 0.0f, true, {{1002, 0}}}, // a system that turns a shifted wheel sideways
             Case{0.0f, -0.1f, true, {{1002, 0}}}, // a system that does not
             Case{0.1f, -0.1f, true, {{1001, 0}}},
         })
    {
        rig.commands.sent.clear();
        // The braces zero the remaining wheel fields too, so a row differs only in its deltas and
        // the shift key.
        juce::MouseWheelDetails wheel{};
        wheel.deltaX = c.deltaX;
        wheel.deltaY = c.deltaY;
        box.mouseWheelMove(
            test::WidgetRig::mouseAt(box, {5.0f, 5.0f},
                                     c.shift ? juce::ModifierKeys(juce::ModifierKeys::shiftModifier)
                                             : juce::ModifierKeys()),
            wheel);
        EXPECT_EQ(rig.commands.sent, c.commands)
            << c.deltaX << ", " << c.deltaY << (c.shift ? " with shift" : "");
    }

    // Without a handler it sends nothing and still draws.
    ProgramNameComponent alone(nullptr);
    alone.setSize(120, 20);
    alone.setProgramName("Wide Chorus");
    alone.mouseUp(test::WidgetRig::mouseAt(alone, {5.0f, 5.0f}));
    EXPECT_EQ(test::WidgetRig::snapshot(alone).getPixelAt(2, 2), juce::Colour(0xfff0f0f0));
}

} // namespace
} // namespace velmora
