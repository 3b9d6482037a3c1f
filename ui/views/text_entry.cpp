/*
 * Shows a text in place and hands editing to a pop-up editor, whose result comes back through
 * inlineEditorFinished() and setText(). A change of text, font, justification or size goes through
 * layOut(), which for a multi-line entry fills lines_ and creates or drops the scroll bar. A
 * single-line entry has neither, and paint() draws its string directly. Scrolling does not lay out
 * again: paint() shifts the finished lines by the bar's position.
 */
#include "ui/views/text_entry.h"

#include "ui/resources/font_holder.h"

#include <algorithm>
#include <cmath>

namespace velmora
{

void TextEntry::Listener::textEntryChanged(TextEntry*, const juce::String&) {}

TextEntry::TextEntry() : font_(sharedFontOrDefault(&FontHolder::getRegular))
{
    // Calls resized() at once, and so layOut() and inlineEditor_; the members they use are already
    // constructed here.
    setSize(kDefaultWidth, kDefaultHeight);
}

TextEntry::~TextEntry() = default;

void TextEntry::setText(const juce::String& text, bool notify)
{
    // Not compared with the old text, so with notify set the listeners hear of an equal text too.
    // They are called last, when getText() already returns the new one.
    text_ = text;
    layOut();
    repaint();
    if (notify)
        listeners_.forEach([this](Listener* listener) { listener->textEntryChanged(this, text_); });
}

void TextEntry::setEmptyText(const juce::String& text)
{
    if (text == emptyText_)
        return;
    emptyText_ = text;
    if (text_.isEmpty())
    {
        layOut();
        repaint();
    }
}

void TextEntry::setFont(const juce::Font& font)
{
    if (font == font_)
        return;
    font_ = font;
    layOut();
    repaint();
}

void TextEntry::setJustification(juce::Justification justification)
{
    if (justification == justification_)
        return;
    justification_ = justification;
    layOut();
    repaint();
}

void TextEntry::setTextColour(juce::Colour colour)
{
    if (colour == textColour_)
        return;
    textColour_ = colour;
    repaint();
}

void TextEntry::showEditor()
{
    if (readOnly_)
        return;
    inlineEditor_.show(text_, getLocalBounds(), multiLine_, this);
    // The text editor is fetched after show(), so these settings are applied afresh at each
    // opening; a later setFont() does not reach an open editor.
    if (juce::TextEditor* editor = inlineEditor_.getTextEditor())
    {
        editor->setReturnKeyStartsNewLine(returnKeyStartsNewLine_);
        editor->applyFontToAllText(font_);
    }
}

void TextEntry::commitEditor()
{
    inlineEditor_.finish(true);
}

void TextEntry::addListener(Listener* listener)
{
    listeners_.add(listener);
}

void TextEntry::removeListener(Listener* listener)
{
    listeners_.removeAll(listener);
}

void TextEntry::inlineEditorFinished(InlineEditor*, bool changed, const juce::String& text)
{
    if (changed)
        setText(text, true);
    repaint();
}

void TextEntry::mouseEnter(const juce::MouseEvent&)
{
    setMouseCursor(readOnly_ ? juce::MouseCursor::NormalCursor : juce::MouseCursor::IBeamCursor);
}

void TextEntry::mouseUp(const juce::MouseEvent&)
{
    showEditor();
}

void TextEntry::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (scrollBar_ == nullptr || wheel.deltaY == 0.0f)
        return;
    // However small the wheel's step, it scrolls at least one step its way; up for a positive
    // delta.
    int steps = juce::roundToInt(wheel.deltaY * 8.0f);
    if (steps == 0)
        steps = wheel.deltaY > 0.0f ? 1 : -1;
    // A lower range start shows earlier lines, hence the minus: a delta of 0.5 makes 4 steps,
    // which is 64 pixels up.
    scrollBar_->moveScrollbarInSteps(-steps);
}

void TextEntry::paint(juce::Graphics& g)
{
    g.setColour(textColour_);
    g.setFont(font_);
    if (!multiLine_)
    {
        g.drawText(displayedText(), getLocalBounds(), justification_, true);
        return;
    }
    const double scrolled = scrollBar_ != nullptr ? scrollBar_->getCurrentRangeStart() : 0.0;
    lines_.draw(g, juce::AffineTransform::translation(0.0f, -static_cast<float>(scrolled)));
}

void TextEntry::resized()
{
    layOut();
    inlineEditor_.setPopupBounds(getLocalBounds());
}

void TextEntry::scrollBarMoved(juce::ScrollBar*, double)
{
    repaint();
}

const juce::String& TextEntry::displayedText() const noexcept
{
    return text_.isEmpty() ? emptyText_ : text_;
}

void TextEntry::layOut()
{
    if (!multiLine_)
    {
        scrollBar_.reset();
        lines_.clear();
        return;
    }
    // The first pass uses the full width, to find out whether a bar is needed at all.
    const float bottom = layOutLines(static_cast<float>(getWidth()));
    if (bottom <= static_cast<float>(getHeight()))
    {
        scrollBar_.reset();
        return;
    }
    if (scrollBar_ == nullptr)
    {
        scrollBar_ = std::make_unique<juce::ScrollBar>(true);
        scrollBar_->setSingleStepSize(kScrollStep);
        scrollBar_->addListener(this);
        addAndMakeVisible(*scrollBar_);
    }
    const int barWidth = std::min(getLookAndFeel().getDefaultScrollbarWidth(), getWidth());
    scrollBar_->setBounds(getWidth() - barWidth, 0, barWidth, getHeight());
    // The bar takes width from the lines, so they are wrapped again: with a bar of 8 pixels in an
    // entry of 120, at 112. The scroll range must come from this second bottom.
    const float textBottom = layOutLines(static_cast<float>(getWidth() - barWidth));
    scrollBar_->setRangeLimits(0.0, static_cast<double>(textBottom));
    // Set after the limits, because the bar constrains its range to them; the old scroll position
    // is kept where it still fits.
    scrollBar_->setCurrentRange(scrollBar_->getCurrentRangeStart(), getHeight());
}

float TextEntry::layOutLines(float width)
{
    lines_.clear();
    // The y passed is the first line's baseline, so the ascent puts the top of the text at 0 and
    // the returned bottom can be compared with the entry's height.
    lines_.addJustifiedText(font_, displayedText(), 0.0f, font_.getAscent(), width, justification_);
    return lines_.getBoundingBox(0, -1, true).getBottom();
}

} // namespace velmora
