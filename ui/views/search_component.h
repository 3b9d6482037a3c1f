#pragma once

#include "base/listener_list.h"
#include "ui/views/control_button.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

/// The kit's search field: a one-line text editor with a magnifier button inside its right end.
/// It searches nothing itself: it tells its listeners what the user does (typing, Up and Down,
/// Return, Escape, the button), and they decide what a search is. Message thread.
class SearchComponent : public juce::Component,
                        public juce::TextEditor::Listener,
                        public ControlButton::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /// `text` is the field's text after the change.
        virtual void searchTextChanged(SearchComponent* search, const juce::String& text);
        virtual void searchUpKeyPressed(SearchComponent* search);
        virtual void searchDownKeyPressed(SearchComponent* search);
        virtual void searchReturnKeyPressed(SearchComponent* search);
        virtual void searchEscapeKeyPressed(SearchComponent* search);
        virtual void searchButtonClicked(SearchComponent* search);
    };

    /// The text field: Up and Down are reported instead of moving the caret.
    class SpecialTextEditor : public juce::TextEditor
    {
    public:
        explicit SpecialTextEditor(SearchComponent& owner);
        bool keyPressed(const juce::KeyPress& key) override;

    private:
        SearchComponent& owner_;
    };

    static constexpr juce::uint32 kIconColour = 0xff404040;
    static constexpr juce::uint32 kIconOverColour = 0xff606060;
    static constexpr juce::uint32 kIconPressedColour = 0xff383838;

    SearchComponent();
    ~SearchComponent() override;

    /// Duplicates are allowed; the listener is not owned and must remove itself before it goes.
    void addListener(Listener* listener);
    /// Removes every occurrence, also from inside a notification.
    void removeListener(Listener* listener);

    juce::String getText() const;

    SpecialTextEditor& getEditor() noexcept { return *editor_; }
    SVGControlButton& getButton() noexcept { return *button_; }

    // The field's Return, Escape and text changes arrive from its message queue.
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void controlButtonClicked(ControlButton* button) override;

    void focusOfChildComponentChanged(FocusChangeType cause) override;
    void resized() override;

private:
    template <typename Notify> void notify(Notify&& call);

    std::unique_ptr<SpecialTextEditor> editor_;
    ListenerList<Listener*> listeners_;
    std::unique_ptr<SVGControlButton> button_;
};

} // namespace velmora
