#pragma once

#include "core/undo/undo_step.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace velmora
{

class ModifiedFlag;
class ParameterChanger;
class ParameterManager;

/// The processor's undo history: the steps before the cursor are done, the steps from it on are
/// undone. Rapid changes of one parameter merge into one step. It also serves the editor's
/// temporary modes: the A/B comparison rewinds and restores the cursor, the preset manager
/// takes and restores a snapshot, and the partset browser truncates to the mark it set.
///
/// The mark is a count of steps. Adding a step keeps it as long as it still counts only steps
/// that were kept: a step added after undoing past the mark pulls it back to the number of
/// steps kept; and a step is never merged into a step before the mark, so that truncating to
/// the mark removes exactly what was added since it was set.
///
/// Message thread only. Applying a step tells the host, which may call back into the processor
/// on the same thread.
class UndoHistory
{
public:
    /// Rapid steps merge when each follows the one before within this many milliseconds.
    static constexpr std::uint32_t kMergeIntervalMs = 500;
    static constexpr std::size_t kReservedSteps = 1024;

    /// A millisecond counter that wraps round 2^32.
    using Clock = std::function<std::uint32_t()>;

    /// None of the three is owned; all must outlive the history. `clock` defaults to JUCE's
    /// millisecond counter.
    UndoHistory(ModifiedFlag& modified, ParameterChanger& changer,
                const ParameterManager& parameters, Clock clock = {});

    bool canUndo() const noexcept { return cursor_ != 0; }
    bool canRedo() const noexcept { return cursor_ != steps_.size(); }

    /// Ignores an empty step. After an undo, drops the undone steps, appends the step and moves
    /// the cursor past it. Otherwise, with `merge`, the step merges into the last one when it
    /// follows it within the merge interval, the last step lies after the mark, and: when both
    /// carry actions, the actions merge; else both change one and the same parameter and
    /// nothing came in between. The merged step keeps the first old values and takes the new
    /// ones (see `UndoStep::absorb`). Any other step is appended and the cursor moves past it.
    void addStep(const UndoStep& step, bool merge);
    /// Applies the old values of the step before the cursor; nothing at the start.
    void undo();
    /// Applies the new values of the step at the cursor; nothing at the end.
    void redo();

    /// Removes every step: cursor at the start, mark 0.
    void clear();
    /// mark = the number of steps before the cursor.
    void setMark();
    /// Cursor to the mark, then every step from it on removed. Applies no parameter.
    void truncateToMark();
    /// Keeps a copy of the steps, the cursor and the mark, replacing any earlier copy.
    void saveSnapshot();
    /// The steps, cursor and mark become the saved ones, and the copy is dropped. Without a
    /// saved copy, nothing happens.
    void restoreSnapshot();
    /// Mode 0: mark = the cursor, cursor to the start (everything to redo). Mode 1: cursor back
    /// to the mark, mark 0. Any other mode leaves the cursor. Applies no parameter.
    void rewindForCompare(int mode);

    std::size_t getNumSteps() const noexcept { return steps_.size(); }
    std::size_t getCursor() const noexcept { return cursor_; }
    std::size_t getMark() const noexcept { return mark_; }
    /// The step at a position, 0 .. getNumSteps() - 1.
    const UndoStep& getStep(std::size_t position) const { return steps_.at(position); }

private:
    struct Snapshot
    {
        std::vector<UndoStep> steps;
        std::size_t cursor = 0;
        std::size_t mark = 0;
    };

    /// The merged action of the last step and `step`, when the two carry actions that merge.
    std::shared_ptr<const UndoAction> mergedAction(const UndoStep& step) const;
    void apply(const UndoStep& step, bool forwards);

    ModifiedFlag& modified_;
    ParameterChanger& changer_;
    const ParameterManager& parameters_;
    Clock clock_;

    std::vector<UndoStep> steps_;
    std::size_t cursor_ = 0;
    std::size_t mark_ = 0;
    std::optional<Snapshot> snapshot_;
    /// The single parameter the last added step changed; -1 after any other operation.
    int lastIndex_ = -1;
    std::uint32_t lastTime_ = 0;
};

} // namespace velmora
