/*
 * Checks that changes are found by polling the store and comparing it with what the poller has
 * already seen. A test writes to the fixture's store, the poller reads it through StoreReader and
 * reports differences to ChangeLog. The poller has to be made before the writes, because the state
 * it finds at construction counts as seen. poll() and pollInternal() share that record, so a
 * change reported by one is not reported again by the other.
 */
#include "core/parameters/parameter_change_poller.h"

#include "core/interfaces/get_parameter_value.h"
#include "core/interfaces/parameter_change_listener.h"
#include "parameter_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora
{

namespace parameter_test
{
namespace
{
/// The read interface over the store, as the processor gives it to the editor.
class StoreReader final : public GetParameterValue
{
public:
    explicit StoreReader(const ParameterManager& store) : store_(store) {}

    int getNumParameters() const override { return store_.getNumParameters(); }
    int getNumInternalParameters() const override { return store_.getNumInternalParameters(); }
    juce::String getName(int index) const override { return store_.getName(index); }
    float getValueForText(int index, const juce::String& text) const override
    {
        return store_.textToValue(index, text);
    }
    int getIndexForMembership(MembershipKey key) const override
    {
        return store_.getIndexForMembership(key);
    }
    MembershipKey getMembership(int index) const override { return store_.getMembership(index); }
    float getValue(int index) const override { return store_.getValue(index); }
    float getDefaultValue(int index) const override { return store_.getDefaultValue(index); }
    juce::String getDisplayText(int index) const override { return store_.getText(index); }
    std::shared_ptr<const InternalParameter> getCurrentObjectValue(int index) const override
    {
        return store_.getCurrentObjectValue(index);
    }
    const InternalParameter* getObjectValue(int index) const override
    {
        return store_.getObjectValue(index);
    }
    int getObjectValueVersion(int index) const override
    {
        return store_.getObjectValueVersion(index);
    }
    int getNumSteps(int index) const override { return store_.getNumSteps(index); }
    // Step texts are plain step numbers here, so the store and its owner are not asked.
    juce::String getStepText(int, int step) const override { return juce::String(step); }
    // Left empty, unlike getDisplayText, which asks the store for the text of the current value.
    juce::String getTextForValue(int, float) const override { return {}; }
    juce::String getStepDisplayText(int index, int step) const override
    {
        return getStepText(index, step);
    }

private:
    // A reference and not a copy, so writes a test makes to the store show up at the next poll.
    const ParameterManager& store_;
};

// One record serves both callbacks. The field that does not apply gets a fixed filler, 0 for value
// or -1 for objectValue, so whole records can be compared.
struct Change
{
    int index;
    float value;     // exposed
    int objectValue; // internal: the IntValue, or -1 for none
    // Compares the floats exactly, which works because the values are expected to come back from
    // the store unaltered.
    bool operator==(const Change&) const = default;
};

class ChangeLog final : public ParameterChangeListener
{
public:
    std::vector<Change> changes;

    void exposedParameterChanged(int index, float value) override
    {
        changes.push_back({index, value, -1});
    }
    void internalParameterChanged(int index, const InternalParameter* value) override
    {
        // A null value and an object of another type both end up as -1.
        const auto* intValue = dynamic_cast<const IntValue*>(value);
        changes.push_back({index, 0.0f, intValue != nullptr ? intValue->get() : -1});
    }
};

class PollerTest : public ParameterStoreTest
{
protected:
    // Runs after the base class has declared the parameters and before a test makes its poller, so
    // 0.5 is part of the starting state and not a change.
    PollerTest() { manager.setValue(0, mix, 0.5f); }

    // The manager belongs to the base class, so it is built before this reader and outlives it.
    StoreReader reader{manager};
    ChangeLog log;
};

TEST_F(PollerTest, ReportsOnlyChangesSinceItWasMadeInIndexOrder)
{
    ParameterChangePoller poller(log, reader);
    EXPECT_FALSE(poller.poll());

    // Volume is written before mix, yet mix (index 2) must be reported before volume (3) and the
    // object (8).
    manager.setValue(0, volume, 0.25f);
    manager.setValue(0, mix, 0.75f);
    manager.setObjectValue(object, IntValue(9));
    EXPECT_TRUE(poller.poll());
    using Changes = std::vector<Change>;
    EXPECT_EQ(log.changes, (Changes{{mix, 0.75f, -1}, {volume, 0.25f, -1}, {object, 0.0f, 9}}));

    log.changes.clear();
    // The first poll took note of the new values, so nothing is left to report.
    EXPECT_FALSE(poller.poll());
    EXPECT_TRUE(log.changes.empty());
}

TEST_F(PollerTest, PollsOneInternalParameter)
{
    ParameterChangePoller poller(log, reader);
    manager.setObjectValue(object, IntValue(3));
    manager.setValue(0, mix, 0.1f);

    // Mix does have a change waiting. Asking for it here must return false without using that
    // change up.
    EXPECT_FALSE(poller.pollInternal(mix)); // not internal
    EXPECT_TRUE(poller.pollInternal(object));
    // The call before has already reported version and value, so the same object is not news.
    EXPECT_FALSE(poller.pollInternal(object));
    EXPECT_EQ(log.changes, (std::vector<Change>{{object, 0.0f, 3}}));

    EXPECT_TRUE(poller.poll()); // the exposed change is still pending
    EXPECT_EQ(log.changes.back(), (Change{mix, 0.1f, -1}));
}
} // namespace
} // namespace parameter_test

} // namespace velmora
