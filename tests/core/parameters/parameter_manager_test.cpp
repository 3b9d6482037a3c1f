/*
 * Follows a value through the parameter store, from the normalised, display, typed or object form
 * in which it arrives to the engine value, text and notifications that come out. A test writes
 * through the manager, then looks at what the owner recorded, at the modified flag and at the two
 * raise counters. Reading a counter uses up what was pending, so tests drain it before the step
 * they want to judge. Each test starts with a fresh store, which matters because the first store
 * of a parameter is sent whatever its value. The last test repeats this with two threads.
 */
#include "core/parameters/parameter_manager_impl.h"

#include "parameter_fixture.h"
#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <thread>

namespace velmora
{

namespace parameter_test
{
namespace
{
using Sends = std::vector<Sent>;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST_F(ParameterStoreTest, TheFirstStoreIsSentEvenAtZeroAndAnUnchangedValueSendsNothing)
{
    // The first store has no earlier one to be compared with, so even 0 goes out, together with
    // its sample offset of 3.
    manager.setValue(3, mix, 0.0f);
    EXPECT_EQ(owner.sent, (Sends{{mix, 3, 0.0f}}));
    EXPECT_TRUE(modified.isSet());
    EXPECT_TRUE(parameterRaises.take());
    EXPECT_TRUE(stateRaises.take());

    modified.clear();
    // Drains what clear() itself may have raised, so the check below speaks about setValue alone.
    stateRaises.take();
    manager.setValue(0, mix, 5e-7f); // within 1e-6 of the stored value
    EXPECT_EQ(owner.sent.size(), 1u);
    EXPECT_FALSE(modified.isSet());
    EXPECT_FALSE(parameterRaises.take());
    EXPECT_FALSE(stateRaises.take());
    // The near value is not kept either. Later values are still compared with 0, so a slow drift
    // gets through once it has moved far enough.
    EXPECT_EQ(manager.getValue(mix), 0.0f);

    manager.setValue(7, mix, 0.25f);
    EXPECT_EQ(owner.sent.back(), (Sent{mix, 7, 0.25f}));
    EXPECT_TRUE(modified.isSet());
    EXPECT_TRUE(parameterRaises.take());
}

TEST_F(ParameterStoreTest, ValuesAreClampedAndNonFiniteOnesIgnored)
{
    const struct
    {
        float given;
        float stored;
    } clamped[] = {{-0.5f, 0.0f}, {1.7f, 1.0f}, {0.3f, 0.3f}};
    for (const auto& c : clamped)
    {
        manager.setValue(0, mix, c.given);
        EXPECT_EQ(manager.getValue(mix), c.stored) << c.given;
        // The engine range of mix is 0 to 1, so what is sent equals the clamped value.
        EXPECT_EQ(owner.sent.back().engineValue, c.stored) << c.given;
    }

    const auto sentBefore = owner.sent.size();
    parameterRaises.take();
    // NaN fails every ordered comparison, so clamping alone would let it through. The infinities
    // could be clamped to an end but are refused as well, through both setters.
    for (const float given : {nan, inf, -inf})
    {
        manager.setValue(0, mix, given);
        manager.setDisplayValue(0, mix, given);
    }
    // 0.3 is left from the last row of the table above.
    EXPECT_EQ(manager.getValue(mix), 0.3f);
    EXPECT_EQ(owner.sent.size(), sentBefore);
    EXPECT_FALSE(parameterRaises.take());
}

TEST_F(ParameterStoreTest, AnEnumEngineScalingSendsOnlyChangesOfStep)
{
    // Five steps of width 0.2: 0.41 * 5 = 2.05 and 0.59 * 5 = 2.95 are both step 2, 0.61 * 5 =
    // 3.05 is step 3, and 1.0 is held at the top step, 4.
    manager.setValue(0, voices, 0.41f);
    manager.setValue(0, voices, 0.59f); // still step 2: stored, not sent
    // Readers of the store see the finer value even though the engine was told nothing new.
    EXPECT_EQ(manager.getValue(voices), 0.59f);
    manager.setValue(0, voices, 0.61f);
    manager.setValue(0, voices, 1.0f);
    EXPECT_EQ(owner.sent, (Sends{{voices, 0, 2.0f}, {voices, 0, 3.0f}, {voices, 0, 4.0f}}));
}

TEST_F(ParameterStoreTest, EngineValuesFollowTheEngineCurve)
{
    // The curve is applied to x first and then stretched over the range. Linear: 20 + 0.25 * 80 =
    // 40. Squared: 0.25 * 100 = 25. Cube root: 0.5 * 8 = 4.
    const struct
    {
        ScalingKind kind;
        float min, max, x, engine;
    } cases[] = {
        {ScalingKind::linear, 20.0f, 100.0f, 0.25f, 40.0f},
        {ScalingKind::squared, 0.0f, 100.0f, 0.5f, 25.0f},
        {ScalingKind::squareRoot, 0.0f, 100.0f, 0.25f, 50.0f},
        {ScalingKind::cubed, 0.0f, 8.0f, 0.5f, 1.0f},
        {ScalingKind::cubeRoot, 0.0f, 8.0f, 0.125f, 4.0f},
        {ScalingKind::enumeration, 0.0f, 4.0f, 0.5f, 2.0f},
        {ScalingKind::enumeration, 0.0f, 4.0f, 1.0f, 4.0f},
    };
    for (const auto& c : cases)
    {
        // resendValue leaves its scaling in force, so each round goes back to linear first.
        manager.setEngineScaling(curve, ScalingKind::linear, 0.0f, 1.0f);
        manager.setValue(0, curve, c.x);
        // Sends the current value again under the new scaling although the value has not changed,
        // with offset 0. That is why the check looks at the last send only.
        manager.resendValue(curve, c.kind, c.min, c.max);
        EXPECT_EQ(owner.sent.back(), (Sent{curve, 0, c.engine})) << scalingName(c.kind);
    }

    // "null" and unknown kinds are never sent, but changes are still announced.
    for (const auto kind : {ScalingKind::null, static_cast<ScalingKind>(9)})
    {
        owner.sent.clear();
        parameterRaises.take();
        manager.resendValue(curve, kind, 0.0f, 1.0f);
        EXPECT_TRUE(parameterRaises.take());
        // Picks a value on the other side of 0.5, so it is a real change in both rounds: 1.0 goes
        // to 0.1, then 0.1 to 0.9.
        manager.setValue(0, curve, manager.getValue(curve) > 0.5f ? 0.1f : 0.9f);
        EXPECT_TRUE(parameterRaises.take());
        EXPECT_TRUE(owner.sent.empty()) << static_cast<int>(kind);
    }
}

TEST_F(ParameterStoreTest, ValueTexts)
{
    owner.stepTexts[curve] = {"zero", "one", "two", "three", "four"};
    // With the step text option a linear display takes its text from the truncated display value.
    // An "enum" display of the same range would split 0.69 differently: 0.69 * 5 = 3.45, so step
    // 3.
    manager.setDisplayScaling(curve, ScalingKind::linear, 2, "", 0.0f, 4.0f);
    manager.setDisplayOption(curve, DisplayOption::stepText);

    // Depth at 0.5 shows 0.125 * 100 = 12.5 with its one decimal. Voices at 0.5 is step 2 of 0 to
    // 4, text "12". Meta has no number to show and prints 0 with two decimals. The internal and
    // the undeclared index give an empty text.
    const struct
    {
        int index;
        float value;
        const char* text;
    } cases[] = {
        {volume, 0.8695f, "0.00dB"}, // -0.003 rounds to zero, shown without a sign
        {volume, 0.0f, "-40.00dB"},    {mix, 0.5f, "50.00%"}, {mix, 0.123456f, "12.35%"},
        {depth, 0.5f, "12.5%"},        {voices, 0.5f, "12"},  {voices, 1.0f, "20"},
        {highpass, 0.5f, "text 0 50"}, {curve, 0.69f, "two"}, // display 2.76, truncated to step 2
        {meta, 0.5f, "0.00"},          {object, 0.5f, ""},    {totalCount, 0.5f, ""},
    };
    for (const auto& c : cases)
    {
        manager.setValue(0, c.index, c.value);
        EXPECT_EQ(manager.getText(c.index), juce::String(c.text)) << c.index;
    }

    // An option outside the enum yields no text, not a number in some default form.
    manager.setDisplayOption(mix, static_cast<DisplayOption>(7));
    EXPECT_EQ(manager.getText(mix), "");
    // An "enum" display always uses the step texts.
    manager.setDisplayOption(voices, static_cast<DisplayOption>(7));
    EXPECT_EQ(manager.getText(voices), "20");
}

TEST_F(ParameterStoreTest, TypedTexts)
{
    // The row "12 Voices" has this word after the number, in another case, and must still find
    // step 2.
    manager.setDescription(voices, "voices");
    // Numbers go back through the display curve: -3.5 dB is 36.5 above the minimum in a range of
    // 46, and 12.5 % of depth is the cube root of 0.125. Step texts give step / top step, so "12"
    // is 2 / 4. With a single step that would be 0 / 0, so the current value comes back, as it
    // does where no text matches.
    const struct
    {
        int index;
        const char* text;
        float expected; // -1: the current value, 0.3
    } cases[] = {
        {mix, "50%", 0.5f},
        {mix, "  25.5 %", 0.255f},
        {mix, "abc", 0.0f}, // no leading number reads as 0
        {mix, "150", 1.0f},
        {mix, "-20", 0.0f},
        {volume, "-3.5dB", 36.5f / 46.0f},
        {depth, "12.5", 0.5f},
        {depth, "-5", -1.0f}, // the cube root of a negative quotient
        {voices, "12", 0.5f},
        {voices, " 12 ", 0.5f},
        {voices, "12 Voices", 0.5f},
        {voices, "1", 0.5f}, // the first step text that begins with it: "12"
        {voices, "2", 1.0f}, // "20"
        {voices, "x", -1.0f},
        {single, "only", -1.0f},
        {meta, "50", -1.0f},
    };
    for (const auto& c : cases)
    {
        // None of the rows expects 0.3 from a conversion, so getting it back shows that the
        // current value was used.
        manager.setValue(0, c.index, 0.3f);
        const float expected = c.expected < 0.0f ? manager.getValue(c.index) : c.expected;
        EXPECT_NEAR(manager.textToValue(c.index, c.text), expected, 1e-6f)
            << c.index << " " << c.text;
    }
}

TEST_F(ParameterStoreTest, DisplayValuesGoThroughTheInverseDisplayCurve)
{
    // Each row undoes its curve: squared takes the root of 25 / 100, cubed the cube root of 12.5 /
    // 100, and cube root the third power of 50 / 100. The last two rows lie outside the range and
    // end at 1 and 0.
    const struct
    {
        ScalingKind kind;
        float max, display, value;
    } cases[] = {
        {ScalingKind::linear, 100.0f, 25.0f, 0.25f},
        {ScalingKind::squared, 100.0f, 25.0f, 0.5f},
        {ScalingKind::squareRoot, 100.0f, 50.0f, 0.25f},
        {ScalingKind::cubed, 100.0f, 12.5f, 0.5f},
        {ScalingKind::cubeRoot, 100.0f, 50.0f, 0.125f},
        {ScalingKind::enumeration, 4.0f, 2.0f, 0.5f},
        {ScalingKind::linear, 100.0f, 250.0f, 1.0f},
        {ScalingKind::linear, 100.0f, -5.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        manager.setDisplayScaling(curve, c.kind, 2, "", 0.0f, c.max);
        manager.setDisplayValue(0, curve, c.display);
        EXPECT_NEAR(manager.getValue(curve), c.value, 1e-6f) << scalingName(c.kind);
        // Reading back closes the loop through the forward curve, so the two directions have to
        // agree. The tolerance is wider because the display range is up to 100 times that of the
        // value.
        EXPECT_NEAR(manager.getDisplayValue(curve), std::clamp(c.display, 0.0f, c.max), 1e-4f)
            << scalingName(c.kind);
    }
    EXPECT_NEAR(manager.getDefaultDisplayValue(volume), -0.003f, 1e-4f);
}

TEST_F(ParameterStoreTest, ScalingAndDisplayAnswerForExposedIndicesOnly)
{
    EXPECT_EQ(manager.getNumSteps(voices), 5);
    EXPECT_EQ(manager.getNumSteps(mix), 0);
    EXPECT_EQ(manager.getDisplayScalingName(voices), "enum");
    EXPECT_EQ(manager.getDisplayScalingName(depth), "cubed");
    EXPECT_EQ(manager.getDisplayMaximum(volume), 6.0f);

    // Settings are made for the internal parameter on purpose, so the empty answers below show
    // that the getters turn the index away and not that nothing was set.
    manager.setDisplayScaling(object, ScalingKind::enumeration, 0, "x", 0.0f, 4.0f);
    manager.setDefaultValue(object, 0.5f);
    // An internal index, one below the range and one above it.
    for (const int index : {static_cast<int>(object), -1, 100})
    {
        EXPECT_EQ(manager.getNumSteps(index), 0);
        EXPECT_EQ(manager.getDisplayScalingName(index), "");
        EXPECT_EQ(manager.getDisplayMaximum(index), 0.0f);
        EXPECT_EQ(manager.getDefaultValue(index), 0.0f);
        EXPECT_EQ(manager.getUnitLabel(index), "");
    }
    // The name, kind and value take any declared index.
    EXPECT_EQ(manager.getName(object), "Object");
    manager.setKind(object, 1);
    EXPECT_EQ(manager.getKind(object), 1);
    manager.setValue(0, object, 0.5f);
    EXPECT_EQ(manager.getValue(object), 0.5f);
    EXPECT_EQ(manager.getName(totalCount), "");
    // A write past the end must do nothing, and must not bring the parameter into being.
    manager.setValue(0, totalCount, 0.5f);
    EXPECT_FALSE(manager.hasParameter(totalCount));
    EXPECT_TRUE(manager.hasParameter(object));
    EXPECT_FALSE(manager.isExposed(object));
}

TEST_F(ParameterStoreTest, NamesDefaultsAndCounts)
{
    manager.setName(curve, "Voice", 3);
    EXPECT_EQ(manager.getName(curve), "Voice3");
    // The list covers the exposed parameters and leaves out "Object".
    EXPECT_EQ(getParameterNames(manager), juce::StringArray({"Highpass", "Voices", "Mix", "Volume",
                                                             "Depth", "Meta", "Single", "Voice3"}));

    // Step 3 of the top step 4 is 0.75. A new default does not move the current value, so the
    // parameter is not at its default until it is set.
    manager.setDefaultStep(voices, 3);
    EXPECT_EQ(manager.getDefaultValue(voices), 0.75f);
    EXPECT_FALSE(manager.isAtDefault(voices));
    manager.setValue(0, voices, 0.75f);
    EXPECT_TRUE(manager.isAtDefault(voices));

    // A negative count is refused as a whole and the declared parameters stay.
    EXPECT_FALSE(manager.setParameterCount(-1, 0));
    EXPECT_EQ(manager.getNumParameters(), exposedCount);
    // Growing keeps what was declared.
    EXPECT_TRUE(manager.setParameterCount(exposedCount + 2, 1));
    EXPECT_EQ(manager.getName(mix), "Mix");
    // Index 9 lies past the former nine parameters, so it is new and has no name. Index 8 was the
    // object before.
    EXPECT_EQ(manager.getName(exposedCount + 1), "");
}

TEST_F(ParameterStoreTest, ALinkedGroupMovesTogether)
{
    const int a = mix, b = highpass, c = curve;
    // Set before the group exists, so that the members differ when they are linked.
    manager.setValue(0, a, 0.3f);
    manager.addLinkGroup(true, {a, b, c});
    owner.sent.clear();

    manager.linkGroup(0); // copies the first member's value to the others
    // The first member already holds 0.3, so it is not sent again.
    EXPECT_EQ(owner.sent, (Sends{{b, 0, 0.3f}, {c, 0, 0.3f}}));

    owner.sent.clear();
    manager.setValue(5, b, 0.6f);
    // The member that was written goes first, the others follow in group order, and all carry the
    // same sample offset.
    EXPECT_EQ(owner.sent, (Sends{{b, 5, 0.6f}, {a, 5, 0.6f}, {c, 5, 0.6f}}));

    manager.unlinkGroup(0);
    owner.sent.clear();
    manager.setValue(0, a, 0.9f);
    EXPECT_EQ(owner.sent, (Sends{{a, 0, 0.9f}}));
    // After unlinking, the others keep the last value they shared.
    EXPECT_EQ(manager.getValue(c), 0.6f);
}

TEST_F(ParameterStoreTest, ALinkedEnumMemberSkipsValuesOfTheSameStep)
{
    // Gives voices its first store before linking. Otherwise the first value to follow would be
    // sent whatever its step.
    manager.setValue(0, voices, 0.5f); // step 2
    manager.addLinkGroup(false, {mix, voices});
    manager.linkGroup(0); // no sync
    owner.sent.clear();

    // 0.45 * 5 = 2.25 is still step 2, while 0.8 * 5 = 4 reaches step 4.
    manager.setValue(0, mix, 0.45f); // voices: still step 2
    manager.setValue(0, mix, 0.8f);  // voices: step 4
    EXPECT_EQ(owner.sent, (Sends{{mix, 0, 0.45f}, {mix, 0, 0.8f}, {voices, 0, 4.0f}}));
    // The follower takes over the plain 0.8, not the 1.0 that stands for step 4.
    EXPECT_EQ(manager.getValue(voices), 0.8f);
}

TEST_F(ParameterStoreTest, ObjectValues)
{
    // The prototype counts as version 1. Version 0 is the answer for an index that holds no
    // object.
    EXPECT_EQ(manager.getObjectValueVersion(object), 1);
    EXPECT_EQ(dynamic_cast<const IntValue&>(*manager.getObjectValue(object)).get(), 5);
    EXPECT_TRUE(manager.isObjectAtDefault(object));

    // The first store is made even when it equals the current object.
    manager.setObjectValue(object, IntValue(5));
    EXPECT_EQ(manager.getObjectValueVersion(object), 2);
    EXPECT_TRUE(modified.isSet());
    EXPECT_TRUE(parameterRaises.take());

    // Equality is decided by IntValue::equals, so a different instance with the same number is no
    // change: no new version and no notification.
    manager.setObjectValue(object, IntValue(5));
    EXPECT_EQ(manager.getObjectValueVersion(object), 2);
    EXPECT_FALSE(parameterRaises.take());

    // Taken before the next store, so the shared pointer has to carry the old object across its
    // replacement.
    const auto before = manager.getCurrentObjectValue(object);
    manager.setObjectValue(object, IntValue(7));
    EXPECT_EQ(manager.getObjectValueVersion(object), 3);
    // Three stores, two sends: the equal one in the middle was dropped.
    EXPECT_EQ(owner.sentObjects, (std::vector<std::pair<int, int>>{{object, 5}, {object, 7}}));
    EXPECT_FALSE(manager.isObjectAtDefault(object));
    EXPECT_EQ(dynamic_cast<const IntValue&>(*before).get(), 5); // a reader keeps what it read
    EXPECT_EQ(dynamic_cast<const IntValue&>(*manager.getCurrentObjectValue(object)).get(), 7);

    // A round trip through saveTo and loadFrom. The bytes hold no type, so the index has to tell
    // which kind of object to create.
    juce::MemoryBlock saved;
    manager.writeCurrentObjectValue(object, saved);
    const auto restored = manager.createObjectValue(object, saved);
    // Fatal on failure, because the next line dereferences the pointer.
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(dynamic_cast<const IntValue&>(*restored).get(), 7);

    // Indices without objects.
    EXPECT_EQ(manager.getCurrentObjectValue(mix), nullptr);
    EXPECT_EQ(manager.getObjectValue(mix), nullptr);
    EXPECT_EQ(manager.getObjectValueVersion(mix), 0);
    EXPECT_EQ(manager.createObjectValue(mix, saved), nullptr);
    manager.setObjectValue(mix, IntValue(1));
    // The object given to an exposed parameter was dropped and did not reach the owner.
    EXPECT_EQ(owner.sentObjects.size(), 2u);
}

TEST_F(ParameterStoreTest, Memberships)
{
    // One index may have several keys, and both of these lead back to mix.
    manager.setMembership(mix, {1, 5});
    manager.setMembership(mix, {0, 9});
    // A key belongs to the index that claimed it first, so volume is left without one.
    manager.setMembership(volume, {1, 5}); // taken: keeps its index
    EXPECT_EQ(manager.getIndexForMembership({1, 5}), mix);
    EXPECT_EQ(manager.getIndexForMembership({0, 9}), mix);
    EXPECT_EQ(manager.getIndexForMembership({1, 6}), -1);

    const auto first = manager.getMembership(mix);
    EXPECT_EQ(first, (MembershipKey{0, 9}));
    try
    {
        // Written with try and catch because the message is checked too, which EXPECT_THROW cannot
        // do.
        manager.getMembership(volume);
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "No parameter found with that membership");
    }
}

TEST_F(ParameterStoreTest, NumbersUseAPointUnderAnyLocale)
{
    const test::CommaLocale comma;
    // If the comma locale could not be set up, the checks below would pass without testing
    // anything.
    ASSERT_TRUE(comma.madeC()) << comma.failure();
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    ASSERT_STREQ(printed, "0,5"); // the locale is really in force

    // printf and strtod follow the C locale. Going through them would print "50,50%", and reading
    // "25.5%" would stop at the point and give 25.
    manager.setValue(0, mix, 0.505f);
    EXPECT_EQ(manager.getText(mix), "50.50%");
    EXPECT_NEAR(manager.textToValue(mix, "25.5%"), 0.255f, 1e-6f);
}

TEST_F(ParameterStoreTest, SetValueOnTheAudioThreadWhileTheMessageThreadReads)
{
    // Host automation on one thread while the editor reads and the program is saved (the
    // modified flag cleared) on this one.
    constexpr int blocks = 20000;
    // Atomic, since it is written by one thread and polled by the other.
    std::atomic<bool> done{false};
    std::thread audio(
        [&]
        {
            for (int i = 0; i < blocks; ++i)
            {
                // Neighbouring values are at least 0.01 apart, far above the 1e-6 tolerance, and
                // the 0 at the start goes out as a first store. Each round therefore sends mix
                // exactly once.
                manager.setValue(i % 64, mix, static_cast<float>(i % 100) / 100.0f);
                manager.setValue(i % 64, voices, static_cast<float>(i % 7) / 6.0f);
            }
            done = true;
        });
    int reads = 0;
    // The second condition makes sure of one read even if the audio thread finishes first.
    while (!done || reads == 0)
    {
        const float value = manager.getValue(mix);
        // Not an ASSERT: returning early would destroy a std::thread that is still joinable, and
        // that ends the program.
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
        // The text must be one of the five step texts at any moment, even while voices is being
        // written. The map itself is not changed during the run.
        EXPECT_TRUE(owner.stepTexts.at(voices).contains(manager.getText(voices)));
        if (modified.isSet())
            modified.clear();
        parameterRaises.take();
        ++reads;
    }
    // The owner's vector has no lock and is filled on the audio thread, so it may be read only
    // after the join.
    audio.join();
    // The last round is 19999, and 19999 % 100 / 100 is 0.99.
    EXPECT_EQ(manager.getValue(mix), 0.99f);
    // Every value of the mix differs from the one before it.
    EXPECT_EQ(std::count_if(owner.sent.begin(), owner.sent.end(),
                            [](const Sent& sent) { return sent.index == mix; }),
              blocks);
}
} // namespace
} // namespace parameter_test

} // namespace velmora
