#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

/// Accepts the name a validator was asked about and closes its dialog with OK.
class ValidatorConfirmation
{
public:
    virtual ~ValidatorConfirmation() = default;
    virtual void confirm() = 0;
};

/// A small dialog asking for a name: a label, a text field and "OK" and "Cancel". OK and
/// Return hand the trimmed name to the validator, which either refuses it (shows an alert and
/// returns, so the dialog stays open with the user's text) or confirms it. Confirming closes the
/// enclosing dialog window with result 1; Cancel and Escape close it with 0. Message thread.
class GenericNameDialog final : public juce::Component,
                                public ValidatorConfirmation,
                                private juce::Button::Listener,
                                private juce::TextEditor::Listener,
                                private juce::FocusChangeListener
{
public:
    class Validator
    {
    public:
        virtual ~Validator() = default;
        /// Shows an alert and returns, or calls `confirmation.confirm()` (at once or later,
        /// from an alert's callback).
        virtual void validate(juce::Component* dialog, const juce::String& name,
                              ValidatorConfirmation& confirmation) = 0;
    };

    static constexpr int kWidth = 340;
    static constexpr int kHeight = 86;

    /// `validator` may be null: then every name is accepted.
    static std::unique_ptr<GenericNameDialog> create(const juce::String& initialName,
                                                     std::unique_ptr<Validator> validator,
                                                     const juce::String& label = "Name:");

    GenericNameDialog(const juce::String& initialName, std::unique_ptr<Validator> validator,
                      const juce::String& label);
    ~GenericNameDialog() override;

    /// The initial name until a name was accepted, then the accepted (trimmed) name.
    const juce::String& getName() const noexcept { return name_; }

    juce::TextEditor& getTextEditor() noexcept { return editor_; }
    juce::TextButton& getOkButton() noexcept { return ok_; }
    juce::TextButton& getCancelButton() noexcept { return cancel_; }

    void confirm() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void accept();
    void close(int result);

    void buttonClicked(juce::Button* button) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void globalFocusChanged(juce::Component* focused) override;

    juce::String name_;
    std::unique_ptr<Validator> validator_;
    juce::String label_;
    juce::Font labelFont_;
    juce::TextButton ok_{"OK"};
    juce::TextButton cancel_{"Cancel"};
    juce::TextEditor editor_;
};

} // namespace velmora
