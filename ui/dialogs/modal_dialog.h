#pragma once

#include "ui/dialogs/modal_owner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

/// Learns once whether a modal dialog was confirmed. Message thread. May throw
/// `std::exception`: the message is shown in a warning alert and the dialog still closes.
class ModalDialogCallback
{
public:
    virtual ~ModalDialogCallback() = default;

    /// `ok` is true for a result of 1 or more (a confirmation), false for Cancel, Escape or
    /// the close button.
    virtual void dialogClosed(bool ok) = 0;
};

/// The window of every modal dialog: no taskbar entry, hidden (so cancelled) by its close
/// button. Holds its callback, which may be shared with others or empty.
class VEXModalDialogWindow final : public juce::DialogWindow
{
public:
    static constexpr int kTitleBarHeight = 20;

    /// Not yet on the desktop: `showModalDialog` adds it, so that the flags below apply.
    VEXModalDialogWindow(const juce::String& title, juce::Colour background, bool escapeKeyCloses,
                         std::shared_ptr<ModalDialogCallback> callback);
    ~VEXModalDialogWindow() override;

    int getDesktopWindowStyleFlags() const override;
    void closeButtonPressed() override;

    ModalDialogCallback* getCallback() const noexcept { return callback_.get(); }
    /// What the window belongs to (null when nothing): the alerts it leads to belong there too.
    ModalOwner* getOwner() const noexcept { return owner_; }
    void setOwner(ModalOwner* owner) noexcept { owner_ = owner; }

private:
    std::shared_ptr<ModalDialogCallback> callback_;
    ModalOwner* owner_ = nullptr;
};

/// What every dialog of the product passes.
inline constexpr juce::uint32 kDialogBackground = 0xffc0c0c0;
inline constexpr int kCloseButtonOnly = juce::DocumentWindow::closeButton;

/// Shows `content` modally inside a `VEXModalDialogWindow`, scaled by `scale` (the editor's
/// zoom), centred over the active top-level window, and returns at once. The window owns the
/// content and deletes both once dismissed; the callback then learns the result. With no
/// display the title goes to the log and the callback is answered false from the message
/// loop. With an owner the window belongs to it and closes with it, telling the callback
/// nothing. Message thread.
void showModalDialog(const juce::String& title, std::unique_ptr<juce::Component> content,
                     std::shared_ptr<ModalDialogCallback> callback,
                     juce::Colour background = juce::Colour(kDialogBackground),
                     bool escapeKeyCloses = true, int titleBarButtons = kCloseButtonOnly,
                     double scale = 1.0, ModalOwner* owner = nullptr);

/// The window `showModalDialog` shows, before it reaches the desktop: title bar buttons on the
/// left, and `content` inside a wrapper of (content size x scale) that scales it. Works without
/// a display.
std::unique_ptr<VEXModalDialogWindow>
createModalDialogWindow(const juce::String& title, std::unique_ptr<juce::Component> content,
                        std::shared_ptr<ModalDialogCallback> callback, juce::Colour background,
                        bool escapeKeyCloses, int titleBarButtons, double scale);

/// The modal callback of every dialog window. `window` is null when it was deleted while
/// modal; then nothing happens. Otherwise hides it and tells its callback (result >= 1),
/// showing a `std::exception` from the callback in a warning alert of the window's owner.
void onModalDialogDismissed(int result, VEXModalDialogWindow* window);

/// The nearest `juce::DialogWindow` above `component` (from its parent upwards), or null.
juce::DialogWindow* findAncestorDialogWindow(juce::Component* component);

} // namespace velmora
