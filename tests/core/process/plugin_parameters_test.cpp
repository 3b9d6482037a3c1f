// The product's parameter declarations, value texts and typed frequencies.
#include "base/broadcasters/async_broadcaster.h"
#include "core/interfaces/parameter_manager_owner.h"
#include "core/parameters/parameter_manager_impl.h"
#include "core/presets/modified_flag.h"
#include "core/process/channel_name_list.h"
#include "core/process/event_queue.h"
#include "core/process/plugin_process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace velmora
{
namespace
{

// For texts, parsing and channel names, which the process gives without a parameter store. The
// queue comes first because the process is built from it.
class PluginParametersTest : public testing::Test
{
protected:
    EventQueue queue;
    PluginProcess process{ProcessServices{queue}};
};

/// Sends the store's changes nowhere but a record, and takes its texts from the process, as the
/// processor does.
class ProcessTextsOwner final : public ParameterManagerOwner
{
public:
    explicit ProcessTextsOwner(const PluginProcess& process) : process_(process) {}

    // Keeps the value after the store has turned the normalised one into engine units, which is
    // how the tests see each parameter's range and curve.
    void forwardParameterToProcess(int, int, float engineValue) override
    {
        lastEngineValue = engineValue;
    }
    void forwardStringToProcess(int, const InternalParameter&) override {}
    int getNumSteps(int) const override { return 0; }
    juce::String getStepText(int index, int step) const override
    {
        return PluginProcess::getVoicesText(index, step);
    }
    // The store asks here for a text first, so the filters' frequencies reach getText through the
    // process.
    juce::String getTextForValue(int index, float displayValue) const override
    {
        return process_.getTextForValue(index, displayValue);
    }

    // NaN stands for "nothing sent": it fails every EXPECT_NEAR, so a missing send cannot pass as
    // a value.
    float lastEngineValue = NAN;

private:
    // Not owned; the process must outlive this object.
    const PluginProcess& process_;
};

/// The declarations land in the real parameter store, whose texts and engine values show them.
class DeclaredParametersTest : public testing::Test
{
protected:
    // Declaring waits for the constructor's body, when the store and everything it refers to
    // exist. EXPECT is used because a fatal ASSERT cannot stand in a constructor.
    DeclaredParametersTest() { EXPECT_TRUE(process.declareParameters(manager)); }

    /// The engine value that a normalised value sends.
    float engineValueOf(int index, float normalised)
    {
        // Cleared first, so that a value left from an earlier call is not taken for the answer if
        // nothing is sent.
        owner.lastEngineValue = NAN;
        manager.setValue(0, index, normalised);
        return owner.lastEngineValue;
    }

    // The order of these members matters: each is built from ones above it, with the store last,
    // and destruction runs the other way, so the store goes before the owner, flag and
    // broadcasters it was given.
    EventQueue queue;
    PluginProcess process{ProcessServices{queue}};
    AsyncBroadcaster parameterBroadcaster{30};
    AsyncBroadcaster stateBroadcaster{30};
    ModifiedFlag modified{stateBroadcaster};
    ProcessTextsOwner owner{process};
    ParameterManagerImpl manager{parameterBroadcaster, owner, modified};
};

TEST_F(DeclaredParametersTest, SevenParametersInTheHostsOrder)
{
    struct Expected
    {
        const char* name;
        // The value at half tells the curve. Mix is straight, 0.5 between 0 and 1. Detune is
        // squared: 0.15 + 1.35 * 0.25 = 0.4875. Volume is cubed: 0.01 + 1.99 * 0.125 = 0.25875.
        float engineAtZero, engineAtHalf, engineAtOne;
        const char* scaling;
        const char* unit;
        float displayMin, displayMax;
        // Normalised, 0 to 1, unlike the engine and display columns.
        float defaultValue;
    };
    const std::vector<Expected> expected{
        {"Highpass", -1.0f, 0.125f, 1.25f, "linear", "%", 0, 100, 0.0f},
        {"Lowpass", -1.0f, 0.125f, 1.25f, "linear", "%", 0, 100, 1.0f},
        {"Voices", 0.0f, 2.0f, 4.0f, "enum", "", 0, 4, 0.0f},
        {"Detune", 0.15f, 0.4875f, 1.5f, "linear", "%", 0, 100, 0.15f},
        {"Stereo", 0.0f, 2.5f, 10.0f, "linear", "%", 0, 100, 0.5f},
        {"Mix", 0.0f, 0.5f, 1.0f, "linear", "%", 0, 100, 0.5f},
        {"Volume", 0.01f, 0.25875f, 2.0f, "linear", "dB", -40, 6, 0.8695f},
    };

    // Fatal, because the loop below indexes the table by the store's count and would run past its
    // end if the store held more.
    ASSERT_EQ(manager.getNumParameters(), static_cast<int>(expected.size()));
    EXPECT_EQ(manager.getNumInternalParameters(), 0);
    for (int i = 0; i < manager.getNumParameters(); ++i)
    {
        const Expected& e = expected[static_cast<std::size_t>(i)];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(manager.getName(i), e.name);
        EXPECT_EQ(manager.getDisplayScalingName(i), e.scaling);
        EXPECT_EQ(manager.getUnitLabel(i), e.unit);
        EXPECT_EQ(manager.getDisplayMinimum(i), e.displayMin);
        EXPECT_EQ(manager.getDisplayMaximum(i), e.displayMax);
        EXPECT_FLOAT_EQ(manager.getDefaultValue(i), e.defaultValue);
        EXPECT_NEAR(engineValueOf(i, 0.0f), e.engineAtZero, 1e-6f);
        EXPECT_NEAR(engineValueOf(i, 0.5f), e.engineAtHalf, 1e-6f);
        EXPECT_NEAR(engineValueOf(i, 1.0f), e.engineAtOne, 1e-6f);
    }
}

TEST_F(DeclaredParametersTest, TextsAsTheUserReadsThem)
{
    struct Case
    {
        int index;
        float normalised;
        const char* text;
    };
    // Volume's default lands at 0.8695 * 46 - 40 = -0.003 dB, which must read as 0.00 without a
    // minus sign.
    for (const Case& c : {Case{PluginProcess::kHighpass, 0.0f, "20.00Hz"},
                          Case{PluginProcess::kLowpass, 0.5f, "663.32Hz"},
                          Case{PluginProcess::kMix, 0.5f, "50.00%"},
                          Case{PluginProcess::kVolume, 0.8695f, "0.00dB"},
                          Case{PluginProcess::kVolume, 0.0f, "-40.00dB"}})
    {
        manager.setValue(0, c.index, c.normalised);
        // For Mix the process itself gives an empty text, so the 50.00% is the store's own number
        // and unit.
        EXPECT_EQ(manager.getText(c.index), c.text) << c.index;
    }
}

TEST_F(PluginParametersTest, ValueTextsOfTheFiltersAndVoices)
{
    struct Case
    {
        int index;
        float display;
        const char* text;
    };
    // The display value is a percentage, mapped to 20 Hz to 22 kHz in equal ratios: 50 gives the
    // geometric mean, sqrt(20 * 22000) = 663.32 Hz, and 75 gives 20 * 1100^0.75, about 3820 Hz. An
    // empty text means that the process has none for that parameter.
    for (const Case& c :
         {Case{PluginProcess::kHighpass, 0.0f, "20.00Hz"},
          Case{PluginProcess::kHighpass, 100.0f, "22.00kHz"},
          Case{PluginProcess::kHighpass, 50.0f, "663.32Hz"},
          Case{PluginProcess::kLowpass, 50.0f, "663.32Hz"},
          Case{PluginProcess::kLowpass, 75.0f, "3.82kHz"}, Case{PluginProcess::kVoices, 50.0f, ""},
          Case{PluginProcess::kMix, 50.0f, ""}})
        EXPECT_EQ(process.getTextForValue(c.index, c.display), c.text)
            << c.index << " at " << c.display;

    // Steps 0 to 4 read 4, 8, 12, 16 and 20.
    for (int step = 0; step < 5; ++step)
        EXPECT_EQ(PluginProcess::getVoicesText(PluginProcess::kVoices, step),
                  juce::String(4 * (step + 1)));
    // A step past the last one and a parameter other than Voices both give an empty text.
    EXPECT_EQ(PluginProcess::getVoicesText(PluginProcess::kVoices, 5), "");
    EXPECT_EQ(PluginProcess::getVoicesText(PluginProcess::kMix, 0), "");
}

/// Where `hz` lies on the filters' text curve, 0..1.
float normalisedOf(double hz)
{
    // For 440 Hz the logarithm is 0, so p is (5/12) / (16/3) = 0.078125, and the result is
    // (0.078125 + 0.758018) / 1.894366, about 0.4414.
    const double p = (std::log2(hz / 440.0) + 5.0 / 12.0) / (16.0 / 3.0);
    // Shifts and scales so that 20 Hz comes out as 0 and 22 kHz as 1, the two ends of the text
    // curve.
    return static_cast<float>((p + 0.7580184285) / 1.8943664645);
}

TEST_F(PluginParametersTest, TypedFrequenciesAreParsedAndClamped)
{
    struct Case
    {
        const char* text;
        float normalised;
    };
    // 10 and 30000 lie outside 20 Hz to 22 kHz and land on the ends. Text that is no number, "nan"
    // included, gives 0, while "1e9" is read with its exponent and clamped to 1.
    for (const Case& c :
         {Case{"1.5k", normalisedOf(1500.0)}, Case{"1.5 khz", normalisedOf(1500.0)},
          Case{"  440hz", normalisedOf(440.0)}, Case{"10", 0.0f}, Case{"30000", 1.0f},
          Case{"abc", 0.0f}, Case{"nan", 0.0f}, Case{"1e9", 1.0f}})
    {
        // -1 lies outside the normalised range, so a result that was never written shows up.
        float out = -1.0f;
        // The return is true even for "abc": it tells that the process handles this parameter's
        // text, not that the text held a number.
        EXPECT_TRUE(process.parseText(PluginProcess::kLowpass, c.text, &out)) << c.text;
        EXPECT_NEAR(out, c.normalised, 1e-6f) << c.text;
    }
    // Mix is not parsed by the process, which must then leave the output as it was.
    float untouched = -1.0f;
    EXPECT_FALSE(process.parseText(PluginProcess::kMix, "50", &untouched));
    EXPECT_EQ(untouched, -1.0f);

    // A text read back gives the value it was made from, to its two decimals.
    for (const float display : {0.0f, 12.5f, 50.0f, 81.0f, 100.0f})
    {
        float out = -1.0f;
        // The return value needs no check here: an output left at -1 would become -100 and fail
        // the comparison.
        process.parseText(PluginProcess::kHighpass,
                          process.getTextForValue(PluginProcess::kHighpass, display), &out);
        // The tolerance covers the rounding of the text: 81 is about 5815 Hz and reads 5.82kHz,
        // which parses to about 81.01.
        EXPECT_NEAR(out * 100.0f, display, 0.05f) << display;
    }
}

TEST_F(PluginParametersTest, BothSidesHaveTwoChannelsOfAStereoPair)
{
    ChannelNameList inputs, outputs;
    EXPECT_TRUE(process.describeChannels(inputs, outputs));
    for (const ChannelNameList* side : {&inputs, &outputs})
    {
        // Fatal, so the names below are read only from a side that has both channels.
        ASSERT_EQ(side->size(), 2);
        EXPECT_EQ(side->getName(0), "1");
        EXPECT_EQ(side->getName(1), "2");
        // Both channels of the pair carry the flag, not just the first.
        EXPECT_TRUE(side->isStereoPair(0) && side->isStereoPair(1));
        // Index 2 is one past the end; the list answers with an empty name and no pair.
        EXPECT_EQ(side->getName(2), "");
        EXPECT_FALSE(side->isStereoPair(2));
    }
}

} // namespace
} // namespace velmora
