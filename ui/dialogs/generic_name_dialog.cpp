/*
 * Asks for a name in a text field and closes the enclosing window with the outcome. The OK button
 * and Return both lead to accept, which passes the name to the validator along with this dialog as
 * the confirmation; confirm then closes with 1. Cancel and Escape go straight to close with 0.
 */
#include "ui/dialogs/generic_name_dialog.h"

#include "ui/dialogs/modal_dialog.h"
#include "ui/resources/font_holder.h"

namespace velmora
{
std::unique_ptr<GenericNameDialog> GenericNameDialog::create(const juce::String& initialName,
                                                             std::unique_ptr<Validator> validator,
                                                             const juce::String& label)
{
    return std::make_unique<GenericNameDialog>(initialName, std::move(validator), label);
}

GenericNameDialog::GenericNameDialog(const juce::String& initialName,
                                     std::unique_ptr<Validator> validator,
                                     const juce::String& label)
    : name_(initialName), validator_(std::move(validator)), label_(label),
      labelFont_(sharedFontOrDefault(&FontHolder::getSemibold))
{
    addAndMakeVisible(editor_);
    editor_.setFont(sharedFontOrDefault(&FontHolder::getRegular));
    editor_.setSelectAllWhenFocused(true);
    editor_.setText(initialName);
    for (auto* button : {&ok_, &cancel_})
    {
        addAndMakeVisible(*button);
        button->addListener(this);
        button->setWantsKeyboardFocus(true);
    }
    editor_.addListener(this);
    setSize(kWidth, kHeight);
    // The desktop keeps a plain pointer to its listeners, so the destructor has to take this one
    // off again.
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

GenericNameDialog::~GenericNameDialog()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
}

void GenericNameDialog::globalFocusChanged(juce::Component* focused)
{
    // The window takes the keys itself when it shows and when it has them back (after an alert
    // that it opened); the name is what they are for, its text selected: typing replaces it and
    // Return is OK.
    if (focused != nullptr && focused != this && focused == getTopLevelComponent() && isShowing())
        editor_.grabKeyboardFocus();
}

void GenericNameDialog::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff484848));
    g.setColour(juce::Colours::white);
    g.setFont(labelFont_);
    g.drawText(label_, juce::Rectangle<int>(10, 10, getWidth() - 20, 30),
               juce::Justification::topLeft, false);
}

void GenericNameDialog::resized()
{
    editor_.setBounds(10, 26, getWidth() - 20, 22);
    // At 340 by 86, OK spans 221 to 273 and Cancel 278 to 330 across, both 56 to 79 down: a gap of
    // 5 between them and 10 to the right edge.
    ok_.setBounds(getWidth() - 119, getHeight() - 30, 52, 23);
    cancel_.setBounds(getWidth() - 62, getHeight() - 30, 52, 23);
}

void GenericNameDialog::accept()
{
    // "  Bass " becomes "Bass"; text of spaces alone becomes empty, which passes when there is no
    // validator.
    name_ = editor_.getText().trim();
    if (validator_ != nullptr)
        validator_->validate(this, name_, *this);
    else
        confirm();
}

void GenericNameDialog::confirm()
{
    close(1);
}

void GenericNameDialog::close(int result)
{
    // Outside a dialog window there is nothing to end, and the call has no effect.
    if (auto* window = findAncestorDialogWindow(this))
        window->exitModalState(result);
}

void GenericNameDialog::buttonClicked(juce::Button* button)
{
    if (button == &ok_)
        accept();
    else if (button == &cancel_)
        close(0);
}

void GenericNameDialog::textEditorReturnKeyPressed(juce::TextEditor&)
{
    accept();
}

// The text field consumes Escape by default, so the window's own Escape handling would not see the
// key while the name is being edited.
void GenericNameDialog::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    close(0);
}

} // namespace velmora
