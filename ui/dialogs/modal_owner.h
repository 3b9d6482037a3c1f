#pragma once

#include <functional>

namespace velmora
{

/// What the product's alerts and dialogs belong to: the editor they were opened from. Whatever
/// it opens through `showOwnModal` closes when the owner closes, so that no question outlives
/// the window it was asked in and no answer arrives once it has gone. An owner outlives
/// everything it opened. Message thread.
class ModalOwner
{
public:
    virtual ~ModalOwner() = default;

    /// Runs `show`, which may open a menu, alert or dialog, and keeps what it opened.
    /// `deleteOnClose`: the owner deletes it when it closes (dialogs and alerts); menus belong
    /// to JUCE's menu machinery and are only dismissed.
    virtual void showOwnModal(const std::function<void()>& show, bool deleteOnClose) = 0;
};

/// Runs `show` through `owner`, or as it is when there is none.
inline void showOwned(ModalOwner* owner, const std::function<void()>& show)
{
    if (owner != nullptr)
        owner->showOwnModal(show, true);
    else
        show();
}

} // namespace velmora
