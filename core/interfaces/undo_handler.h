#pragma once

namespace velmora
{

class UndoStep;

/// The editor's way to the undo history. Message thread.
class UndoHandler
{
public:
    virtual ~UndoHandler() = default;

    virtual void addStep(const UndoStep& step, bool merge) = 0;
    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    /// Close the editor's popups first.
    virtual void undo() = 0;
    virtual void redo() = 0;
};

} // namespace velmora
