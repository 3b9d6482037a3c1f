// The title bar and its container off-screen, with the product's fonts from the packages.

#include "ui/resources/font_holder.h"
#include "ui/views/title_comp.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

class TitleCompTest : public ::testing::Test
{
protected:
    // The bar is 300 by 28, and the border test reads its last row as 27 and its last column as
    // 299, so a change of size here must be carried through the expected numbers below.
    TitleCompTest() { title.setSize(300, 28); }

    juce::Image snapshot() { return title.createComponentSnapshot(title.getLocalBounds(), true); }

    /// The first and last columns holding pixels of the text colour's kind (lighter than the
    /// background), or {-1, -1} when none do.
    std::pair<int, int> inkColumns()
    {
        const juce::Image image = snapshot();
        int first = -1;
        int last = -1;
        // The top and bottom rows are skipped because border lines are drawn there, and the bottom
        // one is on by default. A line lighter than the background would otherwise turn every
        // column into ink.
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 1; y < image.getHeight() - 1; ++y)
                if (image.getPixelAt(x, y).getBrightness() >
                    juce::Colour(TitleComp::kBackgroundColour).getBrightness() + 0.1f)
                {
                    // The first hit fixes first, while last moves on with each later hit. One
                    // bright pixel is enough for a column, so the scan then leaves it.
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        return {first, last};
    }

    // A 10 by 10 black square, smaller than the 16 by 16 icon box, so black at two opposite
    // corners of the box shows that the drawable was scaled to fill it.
    static std::unique_ptr<juce::Drawable> square()
    {
        auto drawable = std::make_unique<juce::DrawableRectangle>();
        drawable->setRectangle(juce::Parallelogram<float>({0.0f, 0.0f, 10.0f, 10.0f}));
        drawable->setFill(juce::Colours::black);
        return drawable;
    }

    // Members are built in order and destroyed in reverse, so JUCE is running before the title
    // exists and until after it is gone.
    juce::ScopedJuceInitialiser_GUI juce;
    TitleComp title;
};

TEST_F(TitleCompTest, DrawsTheTitleInSemiboldThenTheSubtitleInLightOnOneClippedLine)
{
    EXPECT_EQ(inkColumns(), std::make_pair(-1, -1));
    title.setSubtitle("Properties");
    EXPECT_EQ(inkColumns(), std::make_pair(-1, -1)) << "no text at all without a title";

    title.setTitle("Strings");
    const juce::AttributedString text = title.getText();
    ASSERT_EQ(text.getNumAttributes(), 2);
    EXPECT_EQ(text.getText(), "Strings Properties");
    // "Strings" has 7 characters. The joining space belongs to the title's run, which makes the
    // range 0 to 8.
    EXPECT_EQ(text.getAttribute(0).range, juce::Range<int>(0, 8));
    EXPECT_EQ(text.getAttribute(0).font.getTypefacePtr(),
              FontHolder::getInstance()->getSemibold().getTypefacePtr());
    EXPECT_EQ(text.getAttribute(1).font.getTypefacePtr(),
              FontHolder::getInstance()->getLight().getTypefacePtr());
    EXPECT_EQ(text.getAttribute(1).colour, juce::Colour(TitleComp::kTextColour));
    EXPECT_EQ(text.getWordWrap(), juce::AttributedString::none);

    // The subtitle is drawn after the title, right of it.
    const auto both = inkColumns();
    title.setSubtitle("");
    const auto alone = inkColumns();
    EXPECT_EQ(title.getText().getNumAttributes(), 1);
    EXPECT_GE(alone.first, TitleComp::kHorizontalInset);
    EXPECT_EQ(both.first, alone.first);
    EXPECT_GT(both.second, alone.second + 10);

    // A long line is cut off at the text area, never wrapped onto a second line or shortened.
    title.setTitle(juce::String::repeatedString("Ensemble ", 30));
    // Thirty repeats make 270 characters, far more than 300 pixels can hold. The lower bound
    // leaves 12 columns for a gap between letters or words that falls at the cut.
    const auto cut = inkColumns();
    EXPECT_LT(cut.second, title.getWidth() - TitleComp::kHorizontalInset);
    EXPECT_GT(cut.second, title.getWidth() - TitleComp::kHorizontalInset - 12);
    title.setSize(300, 60);
    const juce::Image tall = snapshot();
    for (int x = 0; x < 300; ++x)
        EXPECT_EQ(tall.getPixelAt(x, 20), juce::Colour(TitleComp::kBackgroundColour))
            << "one line only, centred: the row above it stays empty";
}

TEST_F(TitleCompTest, DrawsTheLinesItsBordersAsk)
{
    const juce::Colour background(TitleComp::kBackgroundColour);
    const juce::Colour line(TitleComp::kLineColour);
    EXPECT_EQ(title.getBorders(), TitleComp::kBottomLine);
    // Flag 1 asks for the top line and flag 2 for the bottom one, so 3 draws both and 0 neither.
    const struct
    {
        int flags;
        juce::Colour top, bottom;
    } cases[] = {
        {0, background, background}, {1, line, background}, {2, background, line}, {3, line, line}};
    for (const auto& c : cases)
    {
        title.setBorders(c.flags);
        const juce::Image image = snapshot();
        // Both ends and the middle show that a line spans the full width, and row 1 that it is a
        // single pixel thick.
        for (const int x : {0, 150, 299})
        {
            EXPECT_EQ(image.getPixelAt(x, 0), c.top) << c.flags;
            EXPECT_EQ(image.getPixelAt(x, 27), c.bottom) << c.flags;
            EXPECT_EQ(image.getPixelAt(x, 1), background) << c.flags;
        }
    }
    // The loop ended with flags 3, so the top line is still on and row 0 can show the new line
    // colour.
    title.setBackgroundColour(juce::Colours::white);
    title.setLineColour(juce::Colours::black);
    EXPECT_EQ(snapshot().getPixelAt(3, 3), juce::Colours::white);
    EXPECT_EQ(snapshot().getPixelAt(3, 0), juce::Colours::black);
}

TEST_F(TitleCompTest, AnIconSitsBeforeTheTextAndSettingItAgainKeepsIt)
{
    title.setTitle("Info");
    EXPECT_EQ(title.getTextArea(), juce::Rectangle<float>(6, 6, 288, 16));
    std::unique_ptr<juce::Drawable> icon = square();
    // The raw pointer outlasts the move and is used below to check identity. In the second call
    // two unique_ptrs name one object, so setIcon has to notice this and not delete the icon it
    // holds.
    juce::Drawable* raw = icon.get();
    title.setIcon(std::move(icon));
    title.setIcon(std::unique_ptr<juce::Drawable>(raw)); // the same object again
    ASSERT_EQ(title.getIcon(), raw);

    // The icon box (6, 6, 16, 16); the text moves by its left edge plus its width plus 1.
    EXPECT_EQ(title.getTextArea(), juce::Rectangle<float>(29, 6, 265, 16));
    const juce::Image image = snapshot();
    // The box covers pixels 6 to 21 in both directions, so (21, 21) is its last pixel and column
    // 22 the first one past it.
    EXPECT_EQ(image.getPixelAt(6, 6), juce::Colours::black);
    EXPECT_EQ(image.getPixelAt(21, 21), juce::Colours::black);
    EXPECT_EQ(image.getPixelAt(22, 14), juce::Colour(TitleComp::kBackgroundColour));
    EXPECT_GE(inkColumns().first, 29);

    // Narrower than the shift: the text area is used up, not turned around.
    title.setSize(30, 28);
    // Without an icon the area would run from 6 to 24, a width of 18. The shift of 6 + 16 + 1 = 23
    // is more than that, so it stops at 18, which puts x at 24 with nothing left.
    EXPECT_EQ(title.getTextArea().getWidth(), 0.0f);
    EXPECT_EQ(title.getTextArea().getX(), 24.0f);
}

TEST(TitleContainerComp, TheBarTakesTheTopTwentyEightPixels)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto content = std::make_unique<juce::Component>();
    juce::Component* raw = content.get();
    TitleContainerComp container(std::move(content));
    ASSERT_EQ(container.getContent(), raw);
    EXPECT_EQ(raw->getParentComponent(), &container);
    EXPECT_EQ(container.getTitleComp().getParentComponent(), &container);

    const struct
    {
        int height;
        juce::Rectangle<int> title, content;
    } cases[] = {{100, {0, 0, 150, 28}, {0, 28, 150, 72}},
                 {28, {0, 0, 150, 28}, {0, 28, 150, 0}},
                 {20, {0, 0, 150, 20}, {0, 20, 150, 0}}};
    // At height 20 the bar takes all there is, and the content gets height 0 at y 20 rather than a
    // negative height.
    for (const auto& c : cases)
    {
        container.setSize(150, c.height);
        EXPECT_EQ(container.getTitleComp().getBounds(), c.title) << c.height;
        EXPECT_EQ(raw->getBounds(), c.content) << c.height;
    }
}

} // namespace
} // namespace velmora
