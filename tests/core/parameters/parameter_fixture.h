/*
 * Builds the same store of nine parameters for each test, with scalings that differ enough to
 * cover the conversion paths. What the store does can be seen in two places: engine values and
 * objects land in the vectors of RecordingOwner, and notifications wait in the two broadcasters
 * until a RaiseCounter takes them. The expected numbers in the tests follow from the ranges and
 * defaults set in the fixture's constructor, so changing one of them changes the arithmetic of the
 * tests that use it.
 */
#pragma once

// A parameter store on its real collaborators (broadcasters, modified flag), with an owner that
// records what the store sends and answers with fixed step texts.

#include "base/broadcasters/async_broadcaster.h"
#include "core/interfaces/parameter_manager_owner.h"
#include "core/parameters/internal_parameter.h"
#include "core/parameters/parameter_manager_impl.h"
#include "core/presets/modified_flag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

namespace velmora
{

namespace parameter_test
{
/// An internal parameter holding one int.
class IntValue final : public InternalParameter
{
public:
    explicit IntValue(int value) : value_(value) {}
    int get() const { return value_; }

    // The copy belongs to the caller and shares nothing with this object.
    std::unique_ptr<InternalParameter> clone() const override
    {
        return std::make_unique<IntValue>(value_);
    }
    void saveTo(juce::MemoryBlock& destination) const override
    {
        // Raw bytes in the machine's own order and size, good for a round trip within one run and
        // not as a portable format.
        destination.replaceAll(&value_, sizeof value_);
    }
    void loadFrom(const juce::MemoryBlock& source) override
    {
        // A block of any other size is ignored without a report, and the value stays as it was.
        if (source.getSize() == sizeof value_)
            source.copyTo(&value_, 0, sizeof value_);
    }
    bool equals(const InternalParameter& other) const override
    {
        // An object of another type counts as unequal and is no error.
        const auto* same = dynamic_cast<const IntValue*>(&other);
        return same != nullptr && same->value_ == value_;
    }

private:
    int value_;
};

struct Sent
{
    int index;
    int sampleOffset;
    float engineValue;
};

// Index and offset must match exactly. The engine value gets a tolerance, because curves such as
// the cube root need not land on the exact float.
inline bool operator==(const Sent& a, const Sent& b)
{
    return a.index == b.index && a.sampleOffset == b.sampleOffset &&
           std::abs(a.engineValue - b.engineValue) < 1e-5f;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Sent.
// Without it a failed comparison would print raw bytes.
inline void PrintTo(const Sent& s, std::ostream* os)
{
    *os << "{" << s.index << ", " << s.sampleOffset << ", " << s.engineValue << "}";
}

class RecordingOwner final : public ParameterManagerOwner
{
public:
    // Grows in the order of the calls. Tests clear it or look at back() to leave out what was sent
    // earlier.
    std::vector<Sent> sent;
    std::vector<std::pair<int, int>> sentObjects; // {index, IntValue}
    std::map<int, juce::StringArray> stepTexts;

    void forwardParameterToProcess(int index, int sampleOffset, float engineValue) override
    {
        sent.push_back({index, sampleOffset, engineValue});
    }
    void forwardStringToProcess(int index, const InternalParameter& value) override
    {
        // The cast to a reference throws std::bad_cast for any other type, so a wrong object
        // cannot be recorded unnoticed.
        sentObjects.emplace_back(index, dynamic_cast<const IntValue&>(value).get());
    }
    int getNumSteps(int index) const override
    {
        // find() leaves the map as it is, so an index without texts simply has 0 steps.
        const auto found = stepTexts.find(index);
        return found != stepTexts.end() ? found->second.size() : 0;
    }
    juce::String getStepText(int index, int step) const override
    {
        const auto found = stepTexts.find(index);
        // juce::StringArray answers an index out of range with an empty string, so the step needs
        // no check here.
        return found != stepTexts.end() ? found->second[step] : juce::String();
    }
    juce::String getTextForValue(int index, float displayValue) const override
    {
        // Index 0 at display value 50 gives "text 0 50", which shows in a test that both arguments
        // arrived.
        return "text " + juce::String(index) + " " + juce::String(juce::roundToInt(displayValue));
    }
};

/// Counts the notifications of a broadcaster that nobody started: `take` delivers what is
/// pending, as the editor's tick does.
class RaiseCounter final : public AsyncBroadcaster::Listener
{
public:
    explicit RaiseCounter(AsyncBroadcaster& broadcaster) : broadcaster_(broadcaster)
    {
        broadcaster_.addListener(this);
    }
    // The broadcaster must outlive the counter, which takes itself off the list here.
    ~RaiseCounter() override { broadcaster_.removeListener(this); }

    /// Whether the broadcaster was raised since the last call.
    bool take()
    {
        // Relies on dispatchIfChanged calling the listener before it returns. Several raises
        // before one call still give a single true, and taking uses them up.
        const int before = calls_;
        broadcaster_.dispatchIfChanged();
        return calls_ > before;
    }

    void asyncBroadcastReceived(AsyncBroadcaster&) override { ++calls_; }

private:
    AsyncBroadcaster& broadcaster_;
    int calls_ = 0;
};

/// Indices of the declared parameters.
enum Index : int
{
    // The values are the store's indices, and tests expect names and reports in this order. A new
    // exposed parameter goes before exposedCount, since the internal ones start right there.
    highpass = 0, // engine linear 0..1, display linear 0..100 with the owner's value text
    voices,       // engine and display "enum" 0..4, step texts "4" to "20"
    mix,          // linear 0..100 "%", default 0.5
    volume,       // display linear -40..6 "dB", default 0.8695
    depth,        // engine "cubed" 0..8, display "cubed" 0..100 "%"
    meta,         // "null" scalings: never sent, no number
    single,       // "enum" with one step
    curve,        // free for tests that set their own scalings
    exposedCount,
    object = exposedCount, // internal, an IntValue with default 5
    totalCount
};

class ParameterStoreTest : public ::testing::Test
{
protected:
    ParameterStoreTest()
    {
        // Comes first, because the settings below need indices that exist: 8 exposed and 1
        // internal. ASSERT_TRUE would not compile in a constructor, as it returns from the
        // function.
        EXPECT_TRUE(manager.setParameterCount(exposedCount, totalCount - exposedCount));
        // Leaves a name without a number at its end. With a number, "Voice" and 3 become "Voice3".
        const auto none = ParameterConfiguration::noNumber;
        manager.setName(highpass, "Highpass", none);
        manager.setEngineScaling(highpass, ScalingKind::linear, 0.0f, 1.0f);
        manager.setDisplayScaling(highpass, ScalingKind::linear, 2, "", 0.0f, 100.0f);
        manager.setDisplayOption(highpass, DisplayOption::valueText);

        manager.setName(voices, "Voices", none);
        // A range of 0 to 4 makes five steps, one for each of the five step texts below.
        manager.setEngineScaling(voices, ScalingKind::enumeration, 0.0f, 4.0f);
        manager.setDisplayScaling(voices, ScalingKind::enumeration, 0, "", 0.0f, 4.0f);
        owner.stepTexts[voices] = {"4", "8", "12", "16", "20"};

        manager.setName(mix, "Mix", none);
        manager.setEngineScaling(mix, ScalingKind::linear, 0.0f, 1.0f);
        manager.setDisplayScaling(mix, ScalingKind::linear, 2, "%", 0.0f, 100.0f);
        manager.setDefaultValue(mix, 0.5f);

        manager.setName(volume, "Volume", none);
        // Engine and display scalings are independent: the engine gets a squared value while the
        // display runs linearly in dB.
        manager.setEngineScaling(volume, ScalingKind::squared, 0.0f, 2.0f);
        manager.setDisplayScaling(volume, ScalingKind::linear, 2, "dB", -40.0f, 6.0f);
        // Displays as -40 + 0.8695 * 46 = -0.003 dB, just below zero, which puts the sign of a
        // rounded zero to the test.
        manager.setDefaultValue(volume, 0.8695f);

        manager.setName(depth, "Depth", none);
        // A value of 0.5 gives 0.125 of either range: 1 for the engine, 12.5 for the display.
        manager.setEngineScaling(depth, ScalingKind::cubed, 0.0f, 8.0f);
        manager.setDisplayScaling(depth, ScalingKind::cubed, 1, "%", 0.0f, 100.0f);

        // Gets a name only and keeps the scalings a parameter starts with.
        manager.setName(meta, "Meta", none);

        manager.setName(single, "Single", none);
        manager.setEngineScaling(single, ScalingKind::enumeration, 0.0f, 0.0f);
        manager.setDisplayScaling(single, ScalingKind::enumeration, 0, "", 0.0f, 0.0f);
        owner.stepTexts[single] = {"only"};

        manager.setName(curve, "Curve", none);
        manager.setEngineScaling(curve, ScalingKind::linear, 0.0f, 1.0f);

        manager.setName(object, "Object", none);
        // The prototype supplies the default of 5 and is the current object until a first store.
        manager.setObjectValuePrototype(object, IntValue(5));
    }

    // The order of these members matters: the manager takes references to the broadcaster, owner
    // and flag, so they come before it, and the counters come last so that they unregister while
    // their broadcasters still exist.
    AsyncBroadcaster parameterBroadcaster{30};
    AsyncBroadcaster stateBroadcaster{30};
    ModifiedFlag modified{stateBroadcaster};
    RecordingOwner owner;
    ParameterManagerImpl manager{parameterBroadcaster, owner, modified};
    RaiseCounter parameterRaises{parameterBroadcaster};
    RaiseCounter stateRaises{stateBroadcaster};
};
} // namespace parameter_test

} // namespace velmora
