/*
 * Turns mouse events into a button state and, on a release over the button, into an action. The
 * mouse handlers keep hover_ and pressed_, from which paint() picks the state it passes to the
 * painter. mouseUp() asks release() whether the pointer is still over the button and then calls
 * the virtual released(), which sends the command. UndoRedoButton replaces released() and paint():
 * it calls the undo handler instead, and chooses its icon by a flag that uiTick() polls.
 */
#include "ui/widgets/command_button.h"

#include "core/interfaces/ui_command_handler.h"
#include "core/interfaces/undo_handler.h"
#include "ui/resources/recoloured_icon.h"

#include <exception>

namespace velmora
{
namespace
{

void drawStretched(juce::Graphics& g, const juce::Drawable* drawable, const juce::Component& into)
{
    if (drawable != nullptr)
        drawable->drawWithin(g, into.getLocalBounds().toFloat(),
                             juce::RectanglePlacement::stretchToFit, 1.0f);
}

} // namespace

CommandButton::SVGPainter::SVGPainter(std::unique_ptr<juce::Drawable> first,
                                      std::unique_ptr<juce::Drawable> second,
                                      std::unique_ptr<juce::Drawable> third)
    : first_(std::move(first)), second_(std::move(second)), third_(std::move(third))
{
}

void CommandButton::SVGPainter::paint(juce::Graphics& g, CommandButton& button, int state)
{
    // A pressed button without a second drawable shows the first one, not the third.
    const juce::Drawable* drawable = first_.get();
    if (state == kPressed && second_ != nullptr)
        drawable = second_.get();
    else if (state == kHover && third_ != nullptr)
        drawable = third_.get();
    drawStretched(g, drawable, button);
}

CommandButton::CommandButton()
{
    // The drawing is kept in an image, so a change to anything paint() reads shows only after a
    // repaint().
    setBufferedToImage(true);
}

CommandButton::CommandButton(int commandId) : CommandButton()
{
    // Keeps refresh() from putting the widget id in the command's place: with widget id 7,
    // PartsetOpen still sends 1024.
    fixedCommand_ = true;
    commandId_ = commandId;
}

void CommandButton::setPainter(std::unique_ptr<Painter> painter)
{
    painter_ = std::move(painter);
    repaint();
}

void CommandButton::refresh()
{
    if (!fixedCommand_)
        commandId_ = getWidgetId();
}

void CommandButton::mouseEnter(const juce::MouseEvent& /*event*/)
{
    hover_ = true;
    repaint();
}

void CommandButton::mouseExit(const juce::MouseEvent& /*event*/)
{
    hover_ = false;
    pressed_ = false;
    repaint();
}

void CommandButton::mouseDown(const juce::MouseEvent& /*event*/)
{
    pressed_ = true;
    repaint();
}

void CommandButton::mouseUp(const juce::MouseEvent& event)
{
    if (release(event))
        released();
}

bool CommandButton::release(const juce::MouseEvent& event)
{
    pressed_ = false;
    repaint();
    // The event's position may be relative to another component, so it is converted first. This
    // point alone decides: after a press, a drag off the button and a release there, nothing is
    // sent.
    const juce::Point<int> point = event.getEventRelativeTo(this).getPosition();
    // Null outside the bounds, a child over a child.
    return getComponentAt(point) == this;
}

void CommandButton::released()
{
    if (UICommandHandler* handler = getUICommandHandler())
        handler->handleCommand(commandId_, argument_);
}

void CommandButton::paint(juce::Graphics& g)
{
    if (painter_ == nullptr)
    {
        g.fillAll(juce::Colour(kPlaceholderColour));
        return;
    }
    // Pressed is tested first, since a button held down usually has the mouse over it as well.
    const int state = pressed_ ? Painter::kPressed : (hover_ ? Painter::kHover : Painter::kNormal);
    painter_->paint(g, *this, state);
}

void UndoRedoButton::applySkin(int /*requestedWidth*/, int /*requestedHeight*/)
{
    setPreferredSize(18, 18);
}

void UndoRedoButton::uiTick()
{
    const UndoHandler* handler = getUndoHandler();
    // Without a handler the last known state stays.
    if (handler == nullptr)
        return;
    enabled_ = redo_ ? handler->canRedo() : handler->canUndo();
    // paint() records the state it drew, so a repaint is requested on each tick until the drawing
    // has caught up.
    if (enabled_ != enabledPainted_)
        repaint();
}

void UndoRedoButton::released()
{
    // The handler does nothing when there is nothing to undo or redo.
    if (UndoHandler* handler = getUndoHandler())
    {
        if (redo_)
            handler->redo();
        else
            handler->undo();
    }
}

void UndoRedoButton::paint(juce::Graphics& g)
{
    if (!iconsLoaded_)
    {
        // Tried once: a missing icon is not drawn, and nothing reaches the host's paint call.
        iconsLoaded_ = true;
        // The path is chosen once, so setRedo() has to come before the first paint for the icon to
        // match the action.
        const char* path = redo_ ? "framework/redo.svg" : "framework/undo.svg";
        try
        {
            // If one load throws, that icon and those after it stay null, and drawStretched()
            // skips a null icon.
            disabledIcon_ = loadRecolouredIcon(path, juce::Colour(kDisabledColour));
            enabledIcon_ = loadRecolouredIcon(path, juce::Colour(kEnabledColour));
            hoverIcon_ = loadRecolouredIcon(path, juce::Colour(kHoverColour));
        }
        catch (const std::exception& error)
        {
            DBG("Undo button icon not loaded: " << error.what());
        }
    }
    const juce::Drawable* icon = hoverIcon_.get();
    // Disabled wins over hover; there is no separate look while pressed.
    if (!enabled_)
        icon = disabledIcon_.get();
    else if (!isHovering())
        icon = enabledIcon_.get();
    drawStretched(g, icon, *this);
    enabledPainted_ = enabled_;
}

} // namespace velmora
