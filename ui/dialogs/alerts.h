#pragma once

#include "ui/dialogs/modal_owner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

/// Learns once how an alert was closed. Message thread.
class PopupAlertDialogCallback
{
public:
    virtual ~PopupAlertDialogCallback() = default;

    /// 1 = the first button ("Yes" or "OK"), 0 = "No" or dismissed.
    virtual void alertClosed(int result) = 0;
};

/// JUCE's alert icon types.
enum AlertIcon : int
{
    kNoIcon = 0,
    kQuestionIcon = 1,
    kWarningIcon = 2,
    kInfoIcon = 3
};

// The product's alerts, titled "Velmora". Both return at once; the answer arrives through the
// callback, which the alert owns and deletes when it closes, called or not. With an associated
// component the alert sits over it, and the callback is called only while that component
// still exists; without one the callback is always called. With no display the message goes to
// the log and the callback is answered 0 from the message loop. With an owner the alert belongs
// to it and closes with it, answered 0. Message thread.

/// Buttons "Yes" (1, Return) and "No" (0, Escape).
void showYesNoAlert(int iconType, const juce::String& message,
                    std::unique_ptr<PopupAlertDialogCallback> callback = nullptr,
                    juce::Component* associatedComponent = nullptr, ModalOwner* owner = nullptr);

/// Button "OK" (1, Return); Escape dismisses it (0).
void showOkAlert(int iconType, const juce::String& message,
                 std::unique_ptr<PopupAlertDialogCallback> callback = nullptr,
                 juce::Component* associatedComponent = nullptr, ModalOwner* owner = nullptr);

/// The title of every alert and dialog of the product.
inline const char* const kAlertTitle = "Velmora";

} // namespace velmora
