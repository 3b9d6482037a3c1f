#include "ui/dialogs/alerts.h"

namespace velmora
{
namespace
{

struct ButtonSpec
{
    const char* text;
    int result;
    int key;
};

// The modal callback of an alert: owns the user's callback and holds its associated component
// weakly. `hadComponent` tells a component deleted before the answer from none at all. The
// component that had the keys before the alert has them back once it is answered (its window,
// focused again, would otherwise give them to its first component).
class AlertAnswer
{
public:
    AlertAnswer(std::unique_ptr<PopupAlertDialogCallback> callback, juce::Component* component)
        : callback_(std::move(callback)), component_(component),
          focusedBefore_(juce::Component::getCurrentlyFocusedComponent()),
          hadComponent_(component != nullptr)
    {
    }

    void operator()(int result) const
    {
        if (focusedBefore_ != nullptr && focusedBefore_->isShowing())
            focusedBefore_->grabKeyboardFocus();
        if (callback_ == nullptr || (hadComponent_ && component_ == nullptr))
            return;
        callback_->alertClosed(result);
    }

private:
    // Shared because JUCE copies the modal callback's function object; deleted with the last
    // copy, when the modal machinery drops the closed alert's callbacks.
    std::shared_ptr<PopupAlertDialogCallback> callback_;
    juce::Component::SafePointer<juce::Component> component_;
    juce::Component::SafePointer<juce::Component> focusedBefore_;
    bool hadComponent_;
};

void showAlert(int iconType, const juce::String& message, std::initializer_list<ButtonSpec> buttons,
               std::unique_ptr<PopupAlertDialogCallback> callback, juce::Component* associated,
               ModalOwner* owner)
{
    AlertAnswer answer(std::move(callback), associated);
    if (juce::Desktop::getInstance().isHeadless())
    {
        juce::Logger::writeToLog(juce::String(kAlertTitle) + " alert (no display): " + message);
        juce::MessageManager::callAsync([answer] { answer(0); });
        return;
    }
    auto window = std::make_unique<juce::AlertWindow>(
        kAlertTitle, message, static_cast<juce::MessageBoxIconType>(iconType), associated);
    for (const auto& button : buttons)
        window->addButton(button.text, button.result, juce::KeyPress(button.key));
    window->setAlwaysOnTop(true);
    // Ownership passes to the modal machinery, which deletes the window once it is dismissed
    // (or the owner, closing first).
    showOwned(owner,
              [&] {
                  window.release()->enterModalState(
                      true, juce::ModalCallbackFunction::create(answer), true);
              });
}

} // namespace

void showYesNoAlert(int iconType, const juce::String& message,
                    std::unique_ptr<PopupAlertDialogCallback> callback,
                    juce::Component* associatedComponent, ModalOwner* owner)
{
    showAlert(iconType, message,
              {{"Yes", 1, juce::KeyPress::returnKey}, {"No", 0, juce::KeyPress::escapeKey}},
              std::move(callback), associatedComponent, owner);
}

void showOkAlert(int iconType, const juce::String& message,
                 std::unique_ptr<PopupAlertDialogCallback> callback,
                 juce::Component* associatedComponent, ModalOwner* owner)
{
    showAlert(iconType, message, {{"OK", 1, juce::KeyPress::returnKey}}, std::move(callback),
              associatedComponent, owner);
}

} // namespace velmora
