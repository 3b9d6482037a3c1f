#pragma once

namespace velmora
{

/// What the processor asks of an open editor: to close its popup dialogs (the preset manager,
/// the partset browser), keeping what they did (`commit`) or not. Message thread.
class PopupDialogController
{
public:
    virtual ~PopupDialogController() = default;

    /// `which` 0 closes every popup.
    virtual void closePopupDialogs(int which, bool commit) = 0;
};

} // namespace velmora
