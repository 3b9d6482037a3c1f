#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

/// The pop-up text field for typing a value in place: `show` lays a borderless text editor
/// exactly over a rectangle of a parent component, modal, holding the given text; Return, the
/// editor losing the keyboard focus, a click outside the pop-up or `finish(true)` commit it,
/// Escape or `finish(false)` cancel it. Each commit or cancel is reported exactly once, through
/// `Listener::inlineEditorFinished`, before the pop-up disappears. A pop-up replaced by a new
/// one, or open when the inline editor is deleted, is deleted without reporting. Message thread.
class InlineEditor
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /// `changed`: committed with a text that differs (exactly) from the opening text; false
        /// for every cancel. `text` is what the text editor holds, whether committed or not.
        /// The pop-up still exists during the call (`getTextEditor` reads it); the listener must
        /// not open another pop-up on the same inline editor from within it.
        virtual void inlineEditorFinished(InlineEditor* editor, bool changed,
                                          const juce::String& text) = 0;
    };

    /// The pop-up: the text editor filling it, listened to for Return, Escape and focus loss.
    class Contents;

    /// `listener` is not owned and may be null; it must outlive the inline editor.
    explicit InlineEditor(Listener* listener);
    ~InlineEditor();

    /// Opens a pop-up over `bounds` (in `parent`'s coordinates; `parent` must not be null)
    /// with `text`, all selected once the editor has the focus. A pop-up that is still open is
    /// replaced: the new one opens, then the old one is deleted without reporting.
    void show(const juce::String& text, const juce::Rectangle<int>& bounds, bool multiLine,
              juce::Component* parent);

    /// Commits or cancels an open pop-up; nothing when none is open.
    void finish(bool commit);

    /// The open pop-up's text editor, or null. Callers set its font and return-key behaviour
    /// after `show`.
    juce::TextEditor* getTextEditor() const noexcept;

    bool isOpen() const noexcept { return popup_ != nullptr; }

    /// Moves an open pop-up (in its parent's coordinates); nothing when none is open.
    void setPopupBounds(const juce::Rectangle<int>& bounds);

    InlineEditor(const InlineEditor&) = delete;
    InlineEditor& operator=(const InlineEditor&) = delete;

private:
    friend class Contents;

    /// Reports the pop-up once and deletes it.
    void close(bool commit);

    Listener* listener_;
    juce::String openingText_;
    std::unique_ptr<Contents> popup_;
    /// Cleared by the destructor, so that a close learns whether the listener deleted this.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class InlineEditor::Contents final : public juce::Component, private juce::TextEditor::Listener
{
public:
    static constexpr juce::uint32 kHighlightColour = 0xffd3d3d3;

    Contents(InlineEditor& owner, const juce::String& text, bool multiLine);
    ~Contents() override;

    juce::TextEditor& getTextEditor() noexcept { return editor_; }
    bool isClosing() const noexcept { return closing_; }
    void setClosing() noexcept { closing_ = true; }

    void resized() override;
    /// A click outside the pop-up while it is modal commits it.
    void inputAttemptWhenModal() override;

private:
    void requestClose(bool commit);
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;

    InlineEditor& owner_;
    juce::TextEditor editor_{juce::String(), 0};
    bool closing_ = false;
};

} // namespace velmora
