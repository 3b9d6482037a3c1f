#pragma once

#include <memory>

namespace velmora
{

class UndoAction;

/// User actions that may become undo steps. Message thread.
class ActionHandler
{
public:
    virtual ~ActionHandler() = default;

    /// Does the action; when it succeeds, adds it as an undo step (merged with the last one when
    /// `merge` allows) and answers true. A failed action changes nothing.
    virtual bool performAction(std::shared_ptr<const UndoAction> action, bool merge) = 0;
    /// Does the action and, when it succeeds, marks the program modified; no undo step.
    virtual bool performActionMarkingModified(std::shared_ptr<const UndoAction> action) = 0;
    /// Marks the program modified and adds the action as an undo step.
    virtual void addUndoStep(std::shared_ptr<const UndoAction> action, bool merge) = 0;
};

} // namespace velmora
