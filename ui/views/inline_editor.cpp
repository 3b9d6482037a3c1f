/*
 * Runs a modal text field that is created by show and ends in close, where the listener hears the
 * result before the field is deleted. Return, Escape, focus loss and outside clicks reach close
 * through requestClose, and finish calls it directly. The closing flag on each pop-up is what
 * keeps a second trigger from reporting again.
 */
#include "ui/views/inline_editor.h"

#include "ui/resources/font_holder.h"

#include <utility>

namespace velmora
{

InlineEditor::InlineEditor(Listener* listener) : listener_(listener) {}

InlineEditor::~InlineEditor()
{
    *alive_ = false;
    if (popup_ != nullptr)
    {
        // Set before the pop-up goes, so that the focus loss this causes does not call back into
        // the owner being destroyed.
        popup_->setClosing();
        popup_->exitModalState(0);
    }
}

void InlineEditor::show(const juce::String& text, const juce::Rectangle<int>& bounds,
                        bool multiLine, juce::Component* parent)
{
    openingText_ = text;
    auto contents = std::make_unique<Contents>(*this, text, multiLine);
    contents->setBounds(bounds);
    parent->addAndMakeVisible(*contents);
    contents->enterModalState(false, nullptr, false);
    contents->getTextEditor().grabKeyboardFocus();

    // The new pop-up is stored before the old one is marked and dismissed, so getTextEditor
    // already returns the new field by then.
    std::unique_ptr<Contents> replaced = std::exchange(popup_, std::move(contents));
    if (replaced != nullptr)
    {
        replaced->setClosing();
        replaced->exitModalState(0);
    }
}

void InlineEditor::finish(bool commit)
{
    close(commit);
}

juce::TextEditor* InlineEditor::getTextEditor() const noexcept
{
    return popup_ != nullptr ? &popup_->getTextEditor() : nullptr;
}

void InlineEditor::setPopupBounds(const juce::Rectangle<int>& bounds)
{
    if (popup_ != nullptr)
        popup_->setBounds(bounds);
}

void InlineEditor::close(bool commit)
{
    // A pop-up that is already being closed (its deletion takes the focus from the text
    // editor, and Return and the focus loss may both be queued) is not reported again.
    if (popup_ == nullptr || popup_->isClosing())
        return;
    Contents* closing = popup_.get();
    closing->setClosing();
    const juce::String text = closing->getTextEditor().getText();
    const bool changed = commit && text != openingText_;
    if (listener_ != nullptr)
    {
        // This copy of the shared flag outlives the editor, so it can still be read after the
        // listener has deleted this object.
        const std::shared_ptr<bool> alive = alive_;
        listener_->inlineEditorFinished(this, changed, text);
        if (!*alive)
            return;
    }
    if (popup_.get() != closing)
        return;
    // Moving the pointer out first makes isOpen false while the pop-up leaves its modal state and
    // is deleted at the end of this scope.
    const std::unique_ptr<Contents> closed = std::move(popup_);
    closed->exitModalState(0);
}

InlineEditor::Contents::Contents(InlineEditor& owner, const juce::String& text, bool multiLine)
    : owner_(owner)
{
    editor_.addListener(this);
    editor_.setMultiLine(multiLine, true);
    // A JUCE text editor applies setFont to text added later, so the font comes before setText.
    editor_.setFont(sharedFontOrDefault(&FontHolder::getRegular));
    editor_.setPopupMenuEnabled(false);
    editor_.setSelectAllWhenFocused(true);
    editor_.setText(text, false);
    addAndMakeVisible(editor_);
    editor_.setColour(juce::TextEditor::highlightColourId, juce::Colour(kHighlightColour));
    editor_.setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentWhite);
    editor_.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentWhite);
    editor_.setBorder(juce::BorderSize<int>(0));
}

InlineEditor::Contents::~Contents()
{
    editor_.removeListener(this);
}

void InlineEditor::Contents::resized()
{
    editor_.setBounds(getLocalBounds());
}

// Closing may delete this object, so callers must not touch a member after this returns.
void InlineEditor::Contents::requestClose(bool commit)
{
    // A replaced pop-up is on its way out and speaks for nobody.
    if (!closing_)
        owner_.close(commit);
}

void InlineEditor::Contents::inputAttemptWhenModal()
{
    requestClose(true);
}

void InlineEditor::Contents::textEditorReturnKeyPressed(juce::TextEditor&)
{
    requestClose(true);
}

void InlineEditor::Contents::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    requestClose(false);
}

void InlineEditor::Contents::textEditorFocusLost(juce::TextEditor&)
{
    requestClose(true);
}

} // namespace velmora
