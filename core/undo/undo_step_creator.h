#pragma once

#include "core/undo/undo_step.h"

#include <map>
#include <memory>

namespace velmora::undostepcreator
{

/// Collects what one gesture on a parameter widget changes and makes the undo step of it. The
/// widget records each parameter's value before the gesture as old and its latest value as
/// new. Message thread.
class ExposedParameter
{
public:
    /// Normalised values 0..1.
    struct ExposedValues
    {
        float oldValue = 0.0f;
        float newValue = 0.0f;
    };
    struct InternalValues
    {
        std::shared_ptr<const InternalParameter> oldValue;
        std::shared_ptr<const InternalParameter> newValue;
    };

    /// The entry of an exposed parameter, made with old 0 and new 0 when missing. The reference
    /// stays valid for the object's lifetime.
    ExposedValues& findOrAdd(int index);
    /// Sets new of an existing entry; an index without an entry is ignored.
    void recordNewValue(int index, float value);

    /// The same for an internal parameter's objects; a new entry has neither value.
    InternalValues& findOrAddInternal(int index);
    void recordNewObject(int index, std::shared_ptr<const InternalParameter> value);

    /// A step with, in index order, one exposed change per entry whose old and new are not
    /// `floatsEqual`, and one internal change per entry whose values differ.
    UndoStep commit() const;
    /// Every entry's new value becomes its old value, ready for the next gesture.
    void reset();

private:
    std::map<int, ExposedValues> exposed_;
    std::map<int, InternalValues> internal_;
};

} // namespace velmora::undostepcreator
