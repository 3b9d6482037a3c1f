// What a widget's gesture becomes as an undo step.
#include "core/undo/undo_step_creator.h"

#include "tests/core/parameters/parameter_fixture.h"

#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

using parameter_test::IntValue;
using undostepcreator::ExposedParameter;

// Reducing the changes to their indices lets one comparison check how many there are, which ones,
// and their order.
std::vector<int> exposedIndices(const UndoStep& step)
{
    std::vector<int> indices;
    for (const auto& change : step.getExposedChanges())
        indices.push_back(change.index);
    return indices;
}

TEST(UndoStepCreatorTest, AGestureGivesOneChangePerParameterThatMovedInIndexOrder)
{
    ExposedParameter gesture;
    // A gesture without entries commits to an empty step.
    EXPECT_TRUE(gesture.commit().isEmpty());

    // The entries are added as 6, 1, 3, so the {1, 6} expected below can only come from ordering
    // by index, not by insertion.
    gesture.findOrAdd(6).oldValue = 0.2f;
    gesture.findOrAdd(1).oldValue = 0.5f;
    gesture.findOrAdd(3).oldValue = 0.4f;
    EXPECT_EQ(gesture.findOrAdd(6).newValue, 0.0f); // made with new 0
    gesture.recordNewValue(6, 0.7f);
    gesture.recordNewValue(1, 0.9f);
    gesture.recordNewValue(3, 0.4f + 5e-7f); // within 1e-6: not a change
    gesture.recordNewValue(9, 1.0f);         // no entry: ignored

    const UndoStep step = gesture.commit();
    EXPECT_EQ(exposedIndices(step), (std::vector<int>{1, 6}));
    EXPECT_EQ(step.getExposedChanges()[1].oldValue, 0.2f);
    EXPECT_EQ(step.getExposedChanges()[1].newValue, 0.7f);

    // The next gesture starts where this one ended.
    gesture.reset();
    // The reset keeps the entries and turns each last new value into the old one. Entry 1 now
    // starts from 0.9, which is why the next line can record into it without another findOrAdd.
    EXPECT_TRUE(gesture.commit().isEmpty());
    gesture.recordNewValue(1, 0.3f);
    const UndoStep next = gesture.commit();
    ASSERT_EQ(exposedIndices(next), (std::vector<int>{1}));
    EXPECT_EQ(next.getExposedChanges()[0].oldValue, 0.9f);
    EXPECT_EQ(next.getSingleIndex(), 1);
}

TEST(UndoStepCreatorTest, ObjectsCountAsChangedWhenTheyDifferOrOneIsMissing)
{
    ExposedParameter gesture;
    auto five = std::make_shared<IntValue>(5);
    // Entries 10, 11 and 13 share one old object. Entry 10 gets a second object that also holds 5,
    // so leaving it out of the step takes a comparison by content, not by pointer.
    gesture.findOrAddInternal(10).oldValue = five;
    gesture.recordNewObject(10, std::make_shared<IntValue>(5)); // equal
    gesture.findOrAddInternal(11).oldValue = five;              // new missing
    gesture.findOrAddInternal(12);                              // both missing
    gesture.findOrAddInternal(13).oldValue = five;
    gesture.recordNewObject(13, std::make_shared<IntValue>(6));

    const UndoStep step = gesture.commit();
    ASSERT_EQ(step.getInternalChanges().size(), 2u);
    EXPECT_EQ(step.getInternalChanges()[0].index, 11);
    EXPECT_EQ(step.getInternalChanges()[1].index, 13);
    // With two changes there is no single index and the answer is -1.
    EXPECT_EQ(step.getSingleIndex(), -1);

    gesture.reset();
    EXPECT_TRUE(gesture.commit().isEmpty());
}

} // namespace
} // namespace velmora::test
