#pragma once

#include "base/listener_list.h"
#include "ui/views/inline_editor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

/// A text field that shows its text itself, on one line with an ellipsis or as word-wrapped
/// lines with a vertical scroll bar while they overflow, and for editing opens an
/// `InlineEditor` over itself (on a click, or `showEditor`). A committed, changed text is
/// taken and told to the listeners. Message thread.
class TextEntry : public juce::Component,
                  public InlineEditor::Listener,
                  private juce::ScrollBar::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void textEntryChanged(TextEntry* entry, const juce::String& text);
    };

    static constexpr int kDefaultWidth = 120;
    static constexpr int kDefaultHeight = 16;
    static constexpr juce::uint32 kDefaultTextColour = 0xff323232;
    /// Pixels of one scroll step, of the bar's buttons and of the wheel.
    static constexpr int kScrollStep = 16;

    TextEntry();
    ~TextEntry() override;

    /// Stores, lays out and repaints; with `notify` the listeners hear of the new text.
    void setText(const juce::String& text, bool notify);
    const juce::String& getText() const noexcept { return text_; }
    /// Shown, in the text's colour, while the text is empty.
    void setEmptyText(const juce::String& text);
    const juce::String& getEmptyText() const noexcept { return emptyText_; }
    void setFont(const juce::Font& font);
    const juce::Font& getFont() const noexcept { return font_; }
    void setJustification(juce::Justification justification);
    void setTextColour(juce::Colour colour);

    /// The flags take effect at the next text change or resize.
    void setReadOnly(bool readOnly) noexcept { readOnly_ = readOnly; }
    bool isReadOnly() const noexcept { return readOnly_; }
    void setMultiLine(bool multiLine) noexcept { multiLine_ = multiLine; }
    bool isMultiLine() const noexcept { return multiLine_; }
    /// Passed to the pop-up editor: Return then starts a new line instead of committing.
    void setReturnKeyStartsNewLine(bool startsNewLine) noexcept
    {
        returnKeyStartsNewLine_ = startsNewLine;
    }

    /// Opens the pop-up editor over the whole entry with its text and font; nothing while
    /// read-only.
    void showEditor();
    /// Commits an open pop-up as Return would; nothing when none is open.
    void commitEditor();
    /// The open pop-up's text editor, or null.
    juce::TextEditor* getEditor() const noexcept { return inlineEditor_.getTextEditor(); }

    /// Duplicates are allowed; the listener is not owned.
    void addListener(Listener* listener);
    /// Removes every occurrence.
    void removeListener(Listener* listener);

    /// Exists only while a multi-line text overflows the entry.
    juce::ScrollBar* getScrollBar() const noexcept { return scrollBar_.get(); }
    /// The laid-out lines of a multi-line entry, in the entry's coordinates before scrolling.
    const juce::GlyphArrangement& getLines() const noexcept { return lines_; }

    void inlineEditorFinished(InlineEditor* editor, bool changed,
                              const juce::String& text) override;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override;

    const juce::String& displayedText() const noexcept;
    void layOut();
    /// Lays the displayed text out in `width`; returns the bottom of the last line.
    float layOutLines(float width);

    ListenerList<Listener*> listeners_;
    juce::Font font_;
    juce::Justification justification_{juce::Justification::centredLeft};
    juce::Colour textColour_{kDefaultTextColour};
    juce::String text_;
    juce::String emptyText_;
    InlineEditor inlineEditor_{this};
    bool readOnly_ = false;
    bool multiLine_ = false;
    bool returnKeyStartsNewLine_ = false;
    std::unique_ptr<juce::ScrollBar> scrollBar_;
    juce::GlyphArrangement lines_;
};

} // namespace velmora
