/*
 * Draws a title bar, and stacks such a bar on top of a content component. The setters store a
 * value and ask for a repaint; paint() works out the inset area, the icon's square and the text's
 * area from the current size each time. It uses getTextArea() and getText() itself, so their
 * results match what is drawn.
 */
#include "ui/views/title_comp.h"

#include "ui/resources/font_holder.h"
#include "ui/views/control_button.h"

#include <algorithm>

namespace velmora
{

TitleComp::TitleComp()
    : titleFont_(sharedFontOrDefault(&FontHolder::getSemibold)),
      subtitleFont_(sharedFontOrDefault(&FontHolder::getLight))
{
}

TitleComp::~TitleComp() = default;

void TitleComp::setTitle(const juce::String& title)
{
    if (title == title_)
        return;
    title_ = title;
    repaint();
}

void TitleComp::setSubtitle(const juce::String& subtitle)
{
    if (subtitle == subtitle_)
        return;
    subtitle_ = subtitle;
    repaint();
}

void TitleComp::setIcon(std::unique_ptr<juce::Drawable> icon)
{
    // Assigning the pointer icon_ already holds would make icon_ delete the very drawable it goes
    // on pointing to.
    if (icon.get() == icon_.get())
        (void)icon.release(); // already ours: keep the one owner
    else
        icon_ = std::move(icon);
    repaint();
}

void TitleComp::setBorders(int borderFlags)
{
    if (borderFlags == borders_)
        return;
    borders_ = borderFlags;
    repaint();
}

void TitleComp::setBackgroundColour(juce::Colour colour)
{
    background_ = colour;
    repaint();
}

void TitleComp::setLineColour(juce::Colour colour)
{
    lineColour_ = colour;
    repaint();
}

juce::Rectangle<float> TitleComp::insetArea() const
{
    // Kept at 0 for a bar smaller than its insets: a height of 10 would otherwise give 10 - 12 =
    // -2.
    const int width = std::max(0, getWidth() - 2 * kHorizontalInset);
    const int height = std::max(0, getHeight() - 2 * kVerticalInset);
    return juce::Rectangle<int>(kHorizontalInset, kVerticalInset, width, height).toFloat();
}

juce::Rectangle<float> TitleComp::getTextArea() const
{
    if (title_.isEmpty())
        return {};
    juce::Rectangle<float> area = insetArea();
    if (icon_ != nullptr)
    {
        // The icon's box is a square as wide as the area is high. In a bar 28 high the area is 16
        // high, so the shift is 6 + 16 + 1 = 23: the icon ends at x 22 and the text starts at 29.
        const float shift = area.getX() + area.getHeight() + 1.0f;
        area.removeFromLeft(std::min(shift, area.getWidth()));
    }
    return area;
}

juce::AttributedString TitleComp::getText() const
{
    juce::AttributedString text;
    text.setJustification(juce::Justification::centredLeft);
    text.setWordWrap(juce::AttributedString::none);
    text.append(title_ + " ", titleFont_, textColour_);
    if (subtitle_.isNotEmpty())
        text.append(subtitle_, subtitleFont_, textColour_);
    return text;
}

void TitleComp::paint(juce::Graphics& g)
{
    g.fillAll(background_);
    g.setColour(lineColour_);
    if ((borders_ & kTopLine) != 0)
        g.fillRect(0, 0, getWidth(), 1);
    if ((borders_ & kBottomLine) != 0)
        g.fillRect(0, getHeight() - 1, getWidth(), 1);

    // A bar without a title still gets its background and lines, but neither icon nor text.
    if (title_.isEmpty())
        return;
    if (icon_ != nullptr)
    {
        const juce::Rectangle<float> inset = insetArea();
        const juce::Rectangle<float> box(inset.getX(), inset.getY(), inset.getHeight(),
                                         inset.getHeight());
        const juce::Rectangle<float> fitted = fitDrawableInto(icon_->getDrawableBounds(), box);
        if (!fitted.isEmpty())
            icon_->drawWithin(g, fitted, juce::RectanglePlacement::stretchToFit, 1.0f);
    }

    const juce::Rectangle<float> area = getTextArea();
    // Restores the caller's clip region on return, so the clip set below applies to the text
    // alone.
    const juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(area.getSmallestIntegerContainer());
    getText().draw(g, {area.getX(), area.getY(), kLayoutWidth, area.getHeight()});
}

TitleContainerComp::TitleContainerComp(std::unique_ptr<juce::Component> content)
    : content_(std::move(content))
{
    addAndMakeVisible(title_);
    if (content_ != nullptr)
        addAndMakeVisible(*content_);
}

TitleContainerComp::~TitleContainerComp() = default;

void TitleContainerComp::resized()
{
    juce::Rectangle<int> area = getLocalBounds();
    // removeFromTop() also shrinks the area to what is left for the content: a height of 100 is
    // split into 28 and 72, a height of 20 into 20 and 0.
    title_.setBounds(area.removeFromTop(std::min(getHeight(), kTitleHeight)));
    if (content_ != nullptr)
        content_->setBounds(area);
}

} // namespace velmora
