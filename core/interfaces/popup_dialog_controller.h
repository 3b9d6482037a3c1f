#pragma once

namespace velmora
{

/// What the processor and the popups ask of an open editor: to close its popup dialogs (the
/// preset manager, the partset browser), keeping what they did (`commit`) or restoring what was
/// there when they opened. Message thread.
class PopupDialogController
{
public:
    virtual ~PopupDialogController() = default;
    /// `which`: 0 every popup, 1 the preset manager, 2 the partset browser.
    virtual void closePopups(int which, bool commit) = 0;
    /// Closes every popup, restoring nothing: the program they were opened on has been
    /// replaced (by a host's state).
    virtual void discardPopups() = 0;
    /// False while a modal component (a dialog, an alert, an open menu) is active.
    virtual bool canShowPopup() = 0;
};

} // namespace velmora
