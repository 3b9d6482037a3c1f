#pragma once

#include "core/parameters/internal_parameter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora
{

/// Something an undo step does besides setting parameters. Immutable once made: undo steps
/// share their actions, and copies of the history (the preset manager's snapshot) share them
/// with the live one. Message thread.
class UndoAction
{
public:
    virtual ~UndoAction() = default;

    /// Does the action again. False when it cannot; the step then sets no parameter.
    virtual bool redo() const = 0;
    /// Takes the action back. False when it cannot; the step then sets no parameter.
    virtual bool undo() const = 0;
    /// One action that does this one and then `next` (the action of the step added right after
    /// this one's), undone as a whole; or null when the two stay separate steps.
    virtual std::shared_ptr<const UndoAction> mergedWith(const UndoAction& next) const = 0;
};

/// A change of an exposed parameter; values normalised 0..1.
struct ExposedChange
{
    std::int32_t index = -1;
    float oldValue = 0.0f;
    float newValue = 0.0f;
};

/// A change of an internal parameter's object. A missing value is not applied.
struct InternalChange
{
    std::int32_t index = -1;
    std::shared_ptr<const InternalParameter> oldValue;
    std::shared_ptr<const InternalParameter> newValue;
};

/// Whether two internal values differ: exactly one of them missing, or both present and not
/// `InternalParameter::equals`.
bool internalValuesDiffer(const InternalParameter* a, const InternalParameter* b);

/// One entry of the undo history: parameter changes with their old and new values, and an
/// optional action. A value, copied freely. Message thread.
class UndoStep
{
public:
    /// Always appends.
    void addExposedChange(int index, float oldValue, float newValue);
    /// Appends only when the two values differ (see `internalValuesDiffer`).
    void addInternalChange(int index, std::shared_ptr<const InternalParameter> oldValue,
                           std::shared_ptr<const InternalParameter> newValue);
    void setAction(std::shared_ptr<const UndoAction> action) { action_ = std::move(action); }

    const std::vector<ExposedChange>& getExposedChanges() const noexcept { return exposed_; }
    const std::vector<InternalChange>& getInternalChanges() const noexcept { return internal_; }
    const std::shared_ptr<const UndoAction>& getAction() const noexcept { return action_; }

    /// No change of either kind and no action.
    bool isEmpty() const noexcept;
    /// The index of the only change when the step has exactly one, of either kind; else -1, so
    /// that a step changing several parameters never merges by index.
    int getSingleIndex() const noexcept;

    /// Takes in `later`, a step made right after this one, so that undoing the result goes back
    /// to this step's old values and redoing it reaches `later`'s new ones: a change of an index
    /// this step already changes keeps its old value and takes the new one, any other change is
    /// appended. `action` becomes the step's action (the history has merged the two actions, or
    /// one of them is missing).
    void absorb(const UndoStep& later, std::shared_ptr<const UndoAction> action);

private:
    std::vector<ExposedChange> exposed_;
    std::vector<InternalChange> internal_;
    std::shared_ptr<const UndoAction> action_;
};

} // namespace velmora
