/*
 * Wraps a component in a zoomed, always-on-top dialog window and runs it modally without blocking
 * the caller. showModalDialog builds the window through createModalDialogWindow, places it and
 * enters the modal state. When that state ends, onModalDialogDismissed hides the window and tells
 * the callback whether the result was at least 1. Content closes its own dialog by finding the
 * window with findAncestorDialogWindow and ending its modal state.
 */
#include "ui/dialogs/modal_dialog.h"

#include "ui/dialogs/alerts.h"

namespace velmora
{
namespace
{

// Shows the content at the zoom factor: the content keeps its logical size under a scale
// transform and the wrapper takes the scaled size.
class ScaledContentComponent final : public juce::Component
{
public:
    // The content must not be null and must already have its size, as the wrapper's is worked out
    // from it: 400 by 300 at 1.5 gives 600 by 450.
    ScaledContentComponent(std::unique_ptr<juce::Component> content, double scale)
        : content_(std::move(content)), scale_(scale)
    {
        content_->setTransform(juce::AffineTransform::scale(static_cast<float>(scale_)));
        setSize(static_cast<int>(content_->getWidth() * scale_),
                static_cast<int>(content_->getHeight() * scale_));
        addAndMakeVisible(*content_);
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff484848)); }

    void resized() override
    {
        // Turns the wrapper's size back into logical units, 600 / 1.5 = 400, so the scale must not
        // be zero. It also runs from the constructor's setSize.
        content_->setSize(static_cast<int>(getWidth() / scale_),
                          static_cast<int>(getHeight() / scale_));
    }

private:
    std::unique_ptr<juce::Component> content_;
    double scale_;
};

} // namespace

// The last argument keeps the base from going on the desktop itself: a virtual call in its
// constructor would not reach this class's style flags. showModalDialog adds the window later.
VEXModalDialogWindow::VEXModalDialogWindow(const juce::String& title, juce::Colour background,
                                           bool escapeKeyCloses,
                                           std::shared_ptr<ModalDialogCallback> callback)
    : juce::DialogWindow(title, background, escapeKeyCloses, false), callback_(std::move(callback))
{
    setTitleBarHeight(kTitleBarHeight);
}

VEXModalDialogWindow::~VEXModalDialogWindow() = default;

// Clears one flag so that the dialog gets no taskbar entry of its own.
int VEXModalDialogWindow::getDesktopWindowStyleFlags() const
{
    return juce::DocumentWindow::getDesktopWindowStyleFlags() &
           ~juce::ComponentPeer::windowAppearsOnTaskbar;
}

void VEXModalDialogWindow::closeButtonPressed()
{
    // Hiding ends the modal state with result 0.
    setVisible(false);
}

std::unique_ptr<VEXModalDialogWindow>
createModalDialogWindow(const juce::String& title, std::unique_ptr<juce::Component> content,
                        std::shared_ptr<ModalDialogCallback> callback, juce::Colour background,
                        bool escapeKeyCloses, int titleBarButtons, double scale)
{
    auto window = std::make_unique<VEXModalDialogWindow>(title, background, escapeKeyCloses,
                                                         std::move(callback));
    window->setTitleBarButtonsRequired(titleBarButtons, true);
    // The final true fits the window around the wrapper, so its width and height are ready for
    // centring.
    window->setContentOwned(new ScaledContentComponent(std::move(content), scale), true);
    return window;
}

void showModalDialog(const juce::String& title, std::unique_ptr<juce::Component> content,
                     std::shared_ptr<ModalDialogCallback> callback, juce::Colour background,
                     bool escapeKeyCloses, int titleBarButtons, double scale, ModalOwner* owner)
{
    // The content is dropped unshown. The callback is told false from the message loop, so here
    // too the caller has returned before the answer comes.
    if (juce::Desktop::getInstance().isHeadless())
    {
        juce::Logger::writeToLog(juce::String(kAlertTitle) + " dialog (no display): " + title);
        if (callback != nullptr)
            juce::MessageManager::callAsync([callback] { callback->dialogClosed(false); });
        return;
    }
    auto window = createModalDialogWindow(title, std::move(content), std::move(callback),
                                          background, escapeKeyCloses, titleBarButtons, scale);
    window->setOwner(owner);
    window->addToDesktop(window->getDesktopWindowStyleFlags());
    window->centreAroundComponent(juce::TopLevelWindow::getActiveTopLevelWindow(),
                                  window->getWidth(), window->getHeight());
    window->setResizable(false, false);
    window->setAlwaysOnTop(true);
    window->toFront(true);
    // Ownership passes to the modal machinery, which deletes the window once it is dismissed
    // (or the owner, closing first); the callback holds it weakly and gets null if it was
    // deleted while modal.
    showOwned(owner,
              [&]
              {
                  // Released only at this point, so until then the unique_ptr still deletes the
                  // window if something throws.
                  auto* shown = window.release();
                  shown->enterModalState(
                      true,
                      juce::ModalCallbackFunction::forComponent(onModalDialogDismissed, shown),
                      true);
              });
}

void onModalDialogDismissed(int result, VEXModalDialogWindow* window)
{
    if (window == nullptr)
        return;
    // Hidden before the callback runs, so anything that opens does not share the screen with this
    // dialog. The window itself still exists then, and its content can be read.
    window->setVisible(false);
    auto* callback = window->getCallback();
    if (callback == nullptr)
        return;
    try
    {
        // A dialog ended with 1 reports true; one closed by hiding ends with 0 and reports false.
        callback->dialogClosed(result >= 1);
    }
    catch (const std::exception& error)
    {
        // A standard exception stops here and becomes an alert under the same owner, instead of
        // travelling up into JUCE's message loop.
        showOkAlert(kWarningIcon, error.what(), nullptr, nullptr, window->getOwner());
    }
}

// The search starts at the parent, so a dialog window passed in does not find itself.
juce::DialogWindow* findAncestorDialogWindow(juce::Component* component)
{
    return component != nullptr ? component->findParentComponentOfClass<juce::DialogWindow>()
                                : nullptr;
}

} // namespace velmora
