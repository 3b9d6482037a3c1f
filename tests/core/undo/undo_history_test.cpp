// The undo history on the real parameter store, with a changer that sets the store as the
// processor's does and records what it was asked, and a clock the test moves by hand.
#include "core/undo/undo_history.h"

#include "core/interfaces/parameter_changer.h"
#include "tests/core/parameters/parameter_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace velmora::test
{
namespace
{

using parameter_test::IntValue;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace parameter_test;

class StoreChanger final : public ParameterChanger
{
public:
    explicit StoreChanger(ParameterManager& parameters) : parameters_(parameters) {}

    /// "index=value" for values, "index:object" for objects, in call order.
    std::vector<std::string> calls;

    void setParameterNotifyingHost(int index, float normalised) override
    {
        calls.push_back(std::to_string(index) + "=" + juce::String(normalised, 2).toStdString());
        parameters_.setValue(0, index, normalised);
    }
    void beginParameterChangeGesture(int) override {}
    void endParameterChangeGesture(int) override {}
    void setValueAtOffset(int index, int sampleOffset, float normalised) override
    {
        parameters_.setValue(sampleOffset, index, normalised);
    }
    void setObjectValue(int index, const InternalParameter& value) override
    {
        calls.push_back(std::to_string(index) + ":" +
                        std::to_string(dynamic_cast<const IntValue&>(value).get()));
        parameters_.setObjectValue(index, value);
    }

private:
    ParameterManager& parameters_;
};

/// An action that logs what it does; actions of the same group merge by adding their amounts.
class LoggingAction final : public UndoAction
{
public:
    LoggingAction(std::vector<std::string>& log, int amount, int group = 0, bool accepts = true)
        : log_(log), amount_(amount), group_(group), accepts_(accepts)
    {
    }

    bool redo() const override
    {
        log_.push_back("redo " + std::to_string(amount_));
        return accepts_;
    }
    bool undo() const override
    {
        log_.push_back("undo " + std::to_string(amount_));
        return accepts_;
    }
    std::shared_ptr<const UndoAction> mergedWith(const UndoAction& next) const override
    {
        const auto* other = dynamic_cast<const LoggingAction*>(&next);
        if (other == nullptr || other->group_ != group_ || group_ == 0)
            return nullptr;
        return std::make_shared<LoggingAction>(log_, amount_ + other->amount_, group_, accepts_);
    }

private:
    std::vector<std::string>& log_;
    int amount_;
    int group_;
    bool accepts_;
};

class UndoHistoryTest : public ParameterStoreTest
{
protected:
    UndoHistoryTest()
    {
        manager.setKind(meta, 1);
        manager.setKind(curve, 2);
        for (int index : {highpass, mix, volume, meta, curve})
            manager.setValue(0, index, 0.0f);
        modified.clear();
    }

    static UndoStep change(int index, float oldValue, float newValue)
    {
        UndoStep step;
        step.addExposedChange(index, oldValue, newValue);
        return step;
    }
    UndoStep act(int amount, int group = 0, bool accepts = true)
    {
        UndoStep step;
        step.setAction(std::make_shared<LoggingAction>(log, amount, group, accepts));
        return step;
    }

    /// Adds a step `ms` milliseconds after the previous one.
    void addAfter(std::uint32_t ms, const UndoStep& step, bool merge = true)
    {
        now += ms;
        history.addStep(step, merge);
    }

    std::vector<std::string> takeCalls() { return std::exchange(changer.calls, {}); }
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    StoreChanger changer{manager};
    std::uint32_t now = 1000;
    UndoHistory history{modified, changer, manager, [this] { return now; }};
    std::vector<std::string> log;
};

TEST_F(UndoHistoryTest, QuickChangesOfOneParameterMergeIntoOneStep)
{
    addAfter(0, change(mix, 0.1f, 0.2f));
    addAfter(100, change(mix, 0.2f, 0.3f));
    addAfter(100, change(mix, 0.3f, 0.4f));
    ASSERT_EQ(history.getNumSteps(), 1u);
    addAfter(600, change(mix, 0.4f, 0.5f));
    ASSERT_EQ(history.getNumSteps(), 2u);

    history.undo();
    history.undo();
    EXPECT_THAT(takeCalls(), ElementsAre("2=0.40", "2=0.10"));
    EXPECT_FLOAT_EQ(manager.getValue(mix), 0.1f);
    history.redo();
    EXPECT_THAT(takeCalls(), ElementsAre("2=0.40"));
}

TEST_F(UndoHistoryTest, OnlyASingleChangeOfTheSameParameterInTimeWithMergeSetMerges)
{
    UndoStep both = change(mix, 0.1f, 0.2f);
    both.addExposedChange(volume, 0.1f, 0.2f);
    // One exposed change and one internal one are two changes too: merged by the exposed
    // change's index, the object's change would be lost.
    UndoStep withObject = change(mix, 1, 0);
    withObject.addInternalChange(object, std::make_shared<IntValue>(5),
                                 std::make_shared<IntValue>(8));
    const auto wrap = std::numeric_limits<std::uint32_t>::max() - 100;

    struct Case
    {
        const char* what;
        std::uint32_t start;
        UndoStep first;
        std::uint32_t after;
        UndoStep second;
        bool merge;
        std::size_t steps;
    };
    const Case cases[] = {
        {"500 ms apart", 1000, change(mix, 0, 1), 500, change(mix, 1, 0), true, 1},
        {"501 ms apart", 1000, change(mix, 0, 1), 501, change(mix, 1, 0), true, 2},
        {"across the wrap of the counter", wrap, change(mix, 0, 1), 300, change(mix, 1, 0), true,
         1},
        {"merge not asked", 1000, change(mix, 0, 1), 10, change(mix, 1, 0), false, 2},
        {"another parameter", 1000, change(mix, 0, 1), 10, change(volume, 1, 0), true, 2},
        {"two parameters, then one", 1000, both, 10, change(mix, 1, 0), true, 2},
        {"one parameter, then two", 1000, change(mix, 0, 1), 10, both, true, 2},
        {"one parameter, then it and an object", 1000, change(mix, 0, 1), 10, withObject, true, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        history.clear();
        now = c.start;
        history.addStep(c.first, true);
        addAfter(c.after, c.second, c.merge);
        EXPECT_EQ(history.getNumSteps(), c.steps);
    }

    // An undo and redo in between start a new step even within the interval.
    history.clear();
    addAfter(0, change(mix, 0, 1));
    history.undo();
    history.redo();
    addAfter(10, change(mix, 1, 0));
    EXPECT_EQ(history.getNumSteps(), 2u);

    // The merged step goes from the first old value to the last new one.
    history.clear();
    addAfter(0, change(mix, 0.1f, 0.2f));
    addAfter(10, change(mix, 0.2f, 0.6f));
    ASSERT_EQ(history.getStep(0).getExposedChanges().size(), 1u);
    EXPECT_EQ(history.getStep(0).getExposedChanges()[0].oldValue, 0.1f);
    EXPECT_EQ(history.getStep(0).getExposedChanges()[0].newValue, 0.6f);
}

TEST_F(UndoHistoryTest, UndoAndRedoWalkTheCursorAndTheModifiedFlag)
{
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    history.undo(); // nothing to undo
    history.redo();
    EXPECT_THAT(takeCalls(), IsEmpty());

    history.addStep(UndoStep{}, false); // empty: ignored
    EXPECT_EQ(history.getNumSteps(), 0u);

    addAfter(0, change(mix, 0.0f, 0.5f), false);
    addAfter(0, act(1), false);
    EXPECT_TRUE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    modified.clear(); // as saving does

    // The action-only step shows that the history itself sets and clears the flag.
    history.undo();
    EXPECT_TRUE(modified.isSet());
    EXPECT_TRUE(history.canRedo());
    history.undo();
    EXPECT_FALSE(modified.isSet());
    EXPECT_FALSE(history.canUndo());
    history.redo();
    EXPECT_TRUE(modified.isSet());
    history.undo();
    EXPECT_FALSE(modified.isSet());
    EXPECT_THAT(takeCalls(), ElementsAre("2=0.00", "2=0.50", "2=0.00"));
    EXPECT_THAT(takeLog(), ElementsAre("undo 1"));
    history.redo();
    history.redo();
    history.redo(); // at the end: nothing
    EXPECT_THAT(takeLog(), ElementsAre("redo 1"));
    EXPECT_EQ(history.getCursor(), 2u);
}

TEST_F(UndoHistoryTest, ChangesAreAppliedByKindPassesAndObjectsOnlyWhenPresent)
{
    UndoStep step;
    step.addExposedChange(meta, 0.1f, 0.9f);  // kind 1: second pass
    step.addExposedChange(curve, 0.1f, 0.9f); // kind 2: never applied
    step.addExposedChange(mix, 0.1f, 0.9f);
    step.addInternalChange(object, std::make_shared<IntValue>(5), std::make_shared<IntValue>(8));
    step.addInternalChange(object, std::make_shared<IntValue>(5), nullptr);
    step.addInternalChange(totalCount + 3, std::make_shared<IntValue>(1),
                           std::make_shared<IntValue>(2)); // no such parameter
    step.addInternalChange(object, std::make_shared<IntValue>(5),
                           std::make_shared<IntValue>(5)); // equal: not even added
    ASSERT_EQ(step.getInternalChanges().size(), 3u);
    history.addStep(step, false);

    history.undo();
    EXPECT_THAT(takeCalls(), ElementsAre("2=0.10", "8:5", "8:5", "5=0.10"));
    history.redo();
    EXPECT_THAT(takeCalls(), ElementsAre("2=0.90", "8:8", "5=0.90"));
    EXPECT_EQ(dynamic_cast<const IntValue&>(*manager.getCurrentObjectValue(object)).get(), 8);
}

TEST_F(UndoHistoryTest, AddingAfterAnUndoDropsTheUndoneStepsAndMovesPastTheNewOne)
{
    for (int i = 0; i < 4; ++i)
        addAfter(1000, change(mix, 0.1f * static_cast<float>(i), 0.1f * static_cast<float>(i + 1)));
    history.undo();
    history.undo();
    addAfter(10, change(volume, 0.0f, 0.7f));
    EXPECT_EQ(history.getNumSteps(), 3u);
    EXPECT_EQ(history.getCursor(), 3u);
    EXPECT_TRUE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    takeCalls();

    history.redo(); // nothing is left to redo
    EXPECT_THAT(takeCalls(), IsEmpty());
    history.undo(); // the new step is the one undone
    EXPECT_THAT(takeCalls(), ElementsAre("3=0.00"));

    // A step added after an undo is never merged into the step before it, even one of the
    // same parameter in time; the next one merges into the new step.
    history.undo();
    addAfter(10, change(mix, 0.2f, 0.9f));
    EXPECT_EQ(history.getNumSteps(), 2u);
    addAfter(10, change(mix, 0.9f, 0.8f));
    ASSERT_EQ(history.getNumSteps(), 2u);
    EXPECT_EQ(history.getStep(1).getExposedChanges()[0].oldValue, 0.2f);
    EXPECT_EQ(history.getStep(1).getExposedChanges()[0].newValue, 0.8f);
}

TEST_F(UndoHistoryTest, ThePartsetBrowsersMarkSurvivesStepsAddedSinceAndTruncates)
{
    addAfter(1000, change(mix, 0.0f, 0.1f));
    addAfter(1000, change(volume, 0.0f, 0.1f));
    history.setMark(); // the browser opens
    addAfter(10, change(highpass, 0.0f, 0.3f));
    addAfter(1000, change(highpass, 0.3f, 0.4f));
    EXPECT_EQ(history.getMark(), 2u);
    history.truncateToMark(); // cancelled
    EXPECT_EQ(history.getNumSteps(), 2u);
    EXPECT_EQ(history.getCursor(), 2u);
    EXPECT_THAT(takeCalls(), IsEmpty()); // truncating applies nothing

    // A step added after undoing inside the browser's steps keeps the mark.
    history.setMark();
    addAfter(1000, change(highpass, 0.0f, 0.3f));
    addAfter(1000, change(highpass, 0.3f, 0.4f));
    history.undo();
    addAfter(1000, change(mix, 0.1f, 0.2f));
    EXPECT_EQ(history.getMark(), 2u);
    history.truncateToMark();
    EXPECT_EQ(history.getNumSteps(), 2u);

    // Undoing past the mark and adding drops steps the mark counted: it follows them back.
    history.setMark();
    history.undo();
    addAfter(1000, change(highpass, 0.0f, 0.5f));
    EXPECT_EQ(history.getMark(), 1u);
    history.truncateToMark();
    EXPECT_EQ(history.getNumSteps(), 1u);
}

TEST_F(UndoHistoryTest, ActionsMergeWhenTheyAgreeAndNeverAcrossTheMark)
{
    addAfter(0, act(1, 7));
    addAfter(10, act(2, 7));
    EXPECT_EQ(history.getNumSteps(), 1u);
    addAfter(10, act(4, 8)); // another group: no merge
    EXPECT_EQ(history.getNumSteps(), 2u);
    history.undo();
    history.undo();
    EXPECT_THAT(takeLog(), ElementsAre("undo 4", "undo 3"));

    // A step of one parameter that also carries an action keeps it when it merges.
    history.clear();
    UndoStep withAction = act(5);
    withAction.addExposedChange(mix, 0.0f, 0.3f);
    addAfter(0, withAction);
    addAfter(10, change(mix, 0.3f, 0.6f));
    ASSERT_EQ(history.getNumSteps(), 1u);
    history.undo();
    EXPECT_THAT(takeLog(), ElementsAre("undo 5"));
    EXPECT_THAT(takeCalls(), ElementsAre("2=0.00"));

    // The browser's first step does not disappear into the one before it.
    history.clear();
    addAfter(0, act(1, 7));
    history.setMark();
    addAfter(10, act(2, 7));
    EXPECT_EQ(history.getNumSteps(), 2u);
    history.truncateToMark();
    history.undo();
    EXPECT_THAT(takeLog(), ElementsAre("undo 1"));
}

TEST_F(UndoHistoryTest, ARefusingActionLeavesTheParametersAndTheFlag)
{
    UndoStep refusing = act(1, 0, false);
    refusing.addExposedChange(mix, 0.0f, 0.5f);
    history.addStep(refusing, false);
    modified.clear();
    history.undo();
    EXPECT_THAT(takeLog(), ElementsAre("undo 1"));
    EXPECT_THAT(takeCalls(), IsEmpty());
    EXPECT_FALSE(modified.isSet());
    EXPECT_EQ(history.getCursor(), 0u); // the cursor has moved all the same
    history.redo();
    EXPECT_THAT(takeLog(), ElementsAre("redo 1"));
    EXPECT_THAT(takeCalls(), IsEmpty());
    EXPECT_FALSE(modified.isSet());
    EXPECT_EQ(history.getCursor(), 1u);
}

TEST_F(UndoHistoryTest, TheSnapshotComesBackAsItWasTaken)
{
    addAfter(0, act(1, 7));
    addAfter(1000, change(mix, 0.0f, 0.2f));
    history.setMark();
    history.undo();
    history.saveSnapshot(); // the preset manager opens
    history.redo();
    addAfter(10, change(volume, 0.0f, 0.3f));
    history.clear();
    addAfter(10, act(2, 7));

    history.restoreSnapshot(); // cancelled
    EXPECT_EQ(history.getNumSteps(), 2u);
    EXPECT_EQ(history.getCursor(), 1u);
    EXPECT_EQ(history.getMark(), 2u);
    EXPECT_TRUE(history.canRedo());

    // The live history shares its actions with the copy, but a merge never changes them.
    history.clear();
    addAfter(0, act(1, 7));
    history.saveSnapshot();
    addAfter(10, act(2, 7));
    ASSERT_EQ(history.getNumSteps(), 1u);
    history.restoreSnapshot();
    takeLog();
    history.undo();
    EXPECT_THAT(takeLog(), ElementsAre("undo 1"));

    history.restoreSnapshot(); // nothing saved any more: nothing changes
    EXPECT_EQ(history.getNumSteps(), 1u);
    EXPECT_EQ(history.getCursor(), 0u);
}

TEST_F(UndoHistoryTest, RewindingForCompareAndBackRestoresTheCursor)
{
    for (int i = 0; i < 3; ++i)
        addAfter(1000, change(mix, 0.0f, 0.5f));
    history.undo();
    takeCalls();

    history.rewindForCompare(0);
    EXPECT_EQ(history.getCursor(), 0u);
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(history.canRedo());
    history.rewindForCompare(7); // no such mode: the cursor stays
    EXPECT_EQ(history.getCursor(), 0u);
    history.rewindForCompare(1);
    EXPECT_EQ(history.getCursor(), 2u);
    EXPECT_EQ(history.getMark(), 0u);
    EXPECT_TRUE(history.canUndo());
    EXPECT_TRUE(history.canRedo());
    EXPECT_THAT(takeCalls(), IsEmpty());
}

} // namespace
} // namespace velmora::test
