#pragma once

#include "ui/widgets/widget.h"
#include "ui/widgets/widget_mixins.h"

#include <memory>

namespace velmora
{

/// A button that sends its command id (its widget id) and argument through the
/// `UICommandHandler` when released over it (widget type 3). Drawn by its painter, or filled
/// with a placeholder colour without one. Message thread.
class CommandButton : public Widget, public UsesUICommandHandler
{
public:
    /// Draws a command button in one of its states.
    class Painter
    {
    public:
        static constexpr int kNormal = 0;
        static constexpr int kPressed = 1;
        static constexpr int kHover = 2;

        virtual ~Painter() = default;
        virtual void paint(juce::Graphics& g, CommandButton& button, int state) = 0;
    };

    /// Draws one of three owned drawables stretched into the button: the second while pressed
    /// and the third under the mouse when present, else the first.
    class SVGPainter final : public Painter
    {
    public:
        SVGPainter(std::unique_ptr<juce::Drawable> first, std::unique_ptr<juce::Drawable> second,
                   std::unique_ptr<juce::Drawable> third);
        void paint(juce::Graphics& g, CommandButton& button, int state) override;

    private:
        std::unique_ptr<juce::Drawable> first_;
        std::unique_ptr<juce::Drawable> second_;
        std::unique_ptr<juce::Drawable> third_;
    };

    /// Drawn without a painter.
    static constexpr juce::uint32 kPlaceholderColour = 0xff00ffff;

    CommandButton();
    /// A button that always sends `commandId`, whatever its widget id.
    explicit CommandButton(int commandId);

    void setPainter(std::unique_ptr<Painter> painter);
    void setCommandArgument(int argument) noexcept { argument_ = argument; }

    int getCommandId() const noexcept { return commandId_; }
    bool isHovering() const noexcept { return hover_; }
    bool isPressed() const noexcept { return pressed_; }

    /// The command id becomes the widget id, unless the button's kind fixes it.
    void refresh() override;

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

protected:
    /// Clears pressed and repaints; true when the release point is over the button itself (not
    /// over one of its children).
    bool release(const juce::MouseEvent& event);
    /// Sends the command; a handler's answer is ignored.
    virtual void released();

private:
    std::unique_ptr<Painter> painter_;
    bool hover_ = false;
    bool pressed_ = false;
    bool fixedCommand_ = false;
    int commandId_ = 0;
    int argument_ = 0;
};

/// Opens the partset browser (widget type 12, command 1024).
class PartsetOpen final : public CommandButton
{
public:
    static constexpr int kCommand = 1024;
    PartsetOpen() : CommandButton(kCommand) {}
};

/// Saves a partial preset (widget type 13, command 1025).
class PartsetSave final : public CommandButton
{
public:
    static constexpr int kCommand = 1025;
    PartsetSave() : CommandButton(kCommand) {}
};

/// Undoes (or, with `setRedo(true)`, redoes) a step of the undo history when released over it
/// (widget type 14). Polls on the UI tick whether there is anything to undo and draws itself
/// dimmed when there is not. Its icons are made on the first paint; a missing icon is not
/// drawn.
class UndoRedoButton final : public CommandButton, public UsesUITick, public CanUndo
{
public:
    static constexpr juce::uint32 kDisabledColour = 0xff777777;
    static constexpr juce::uint32 kEnabledColour = 0xffd7d6d6;
    static constexpr juce::uint32 kHoverColour = 0xfff3f2f2;

    void setRedo(bool redo) noexcept { redo_ = redo; }
    bool isRedo() const noexcept { return redo_; }
    bool isEnabledForHistory() const noexcept { return enabled_; }

    void applySkin(int requestedWidth, int requestedHeight) override;
    void uiTick() override;
    void paint(juce::Graphics& g) override;

protected:
    void released() override;

private:
    bool redo_ = false;
    bool enabled_ = false;
    bool enabledPainted_ = false;
    bool iconsLoaded_ = false;
    std::unique_ptr<juce::Drawable> disabledIcon_;
    std::unique_ptr<juce::Drawable> enabledIcon_;
    std::unique_ptr<juce::Drawable> hoverIcon_;
};

} // namespace velmora
