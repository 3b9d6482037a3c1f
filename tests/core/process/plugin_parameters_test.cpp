// The product's parameter declarations, value texts and typed frequencies.
#include "core/interfaces/parameter_configuration.h"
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

/// A configuration that keeps what is declared, call by call.
class RecordedConfiguration final : public ParameterConfiguration
{
public:
    struct Record
    {
        juce::String name;
        int engineKind = -1;
        float engineMin = 0.0f;
        float engineMax = 0.0f;
        int displayKind = -1;
        int decimals = -1;
        juce::String unit;
        float displayMin = 0.0f;
        float displayMax = 0.0f;
        std::optional<int> option;
        std::optional<float> defaultValue;
    };

    explicit RecordedConfiguration(bool accepts = true) : accepts_(accepts) {}

    bool setParameterCount(int exposed, int internal) override
    {
        calls.emplace_back("count");
        records.assign(static_cast<std::size_t>(exposed) + static_cast<std::size_t>(internal), {});
        internalCount = internal;
        return accepts_;
    }
    void setName(int index, const juce::String& name, int number) override
    {
        calls.emplace_back("name");
        at(index).name = number >= 0 ? name + juce::String(number) : name;
    }
    void setEngineScaling(int index, int kind, float min, float max) override
    {
        calls.emplace_back("engine");
        at(index).engineKind = kind;
        at(index).engineMin = min;
        at(index).engineMax = max;
    }
    void setDisplayScaling(int index, int kind, int decimals, const juce::String& unit, float min,
                           float max) override
    {
        calls.emplace_back("display");
        Record& r = at(index);
        r.displayKind = kind;
        r.decimals = decimals;
        r.unit = unit;
        r.displayMin = min;
        r.displayMax = max;
    }
    void setDisplayOption(int index, int option) override
    {
        calls.emplace_back("option");
        at(index).option = option;
    }
    void setDefaultValue(int index, float normalised) override
    {
        calls.emplace_back("default");
        at(index).defaultValue = normalised;
    }

    std::vector<Record> records;
    std::vector<std::string> calls;
    int internalCount = -1;

private:
    Record& at(int index) { return records.at(static_cast<std::size_t>(index)); }

    bool accepts_;
};

class PluginParametersTest : public testing::Test
{
protected:
    EventQueue queue;
    PluginProcess process{ProcessServices{queue}};
};

TEST_F(PluginParametersTest, DeclaresTheSevenParametersInOrder)
{
    using namespace scaling;
    struct Expected
    {
        const char* name;
        int engineKind;
        float engineMin, engineMax;
        int displayKind, decimals;
        const char* unit;
        float displayMin, displayMax;
        std::optional<int> option;
        std::optional<float> defaultValue;
    };
    const std::vector<Expected> expected{
        {"Highpass", kLinear, -1.0f, 1.25f, kLinear, 2, "%", 0, 100, 2, std::nullopt},
        {"Lowpass", kLinear, -1.0f, 1.25f, kLinear, 2, "%", 0, 100, 2, 1.0f},
        {"Voices", kEnum, 0.0f, 4.0f, kEnum, 0, "", 0, 4, std::nullopt, 0.0f},
        {"Detune", kSquared, 0.15f, 1.5f, kLinear, 2, "%", 0, 100, std::nullopt, 0.15f},
        {"Stereo", kSquared, 0.0f, 10.0f, kLinear, 2, "%", 0, 100, std::nullopt, 0.5f},
        {"Mix", kLinear, 0.0f, 1.0f, kLinear, 2, "%", 0, 100, std::nullopt, 0.5f},
        {"Volume", kCubed, 0.01f, 2.0f, kLinear, 2, "dB", -40, 6, std::nullopt, 0.8695f},
    };

    RecordedConfiguration config;
    ASSERT_TRUE(process.declareParameters(config));
    ASSERT_EQ(config.records.size(), expected.size());
    EXPECT_EQ(config.internalCount, 0);
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const Expected& e = expected[i];
        const RecordedConfiguration::Record& r = config.records[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(r.name, e.name);
        EXPECT_EQ(r.engineKind, e.engineKind);
        EXPECT_EQ(r.engineMin, e.engineMin);
        EXPECT_EQ(r.engineMax, e.engineMax);
        EXPECT_EQ(r.displayKind, e.displayKind);
        EXPECT_EQ(r.decimals, e.decimals);
        EXPECT_EQ(r.unit, e.unit);
        EXPECT_EQ(r.displayMin, e.displayMin);
        EXPECT_EQ(r.displayMax, e.displayMax);
        EXPECT_EQ(r.option, e.option);
        EXPECT_EQ(r.defaultValue, e.defaultValue);
    }
    // Per parameter: name, then the scalings, then option and default.
    const std::vector<std::string> firstTwo{"count", "name",   "engine",  "display", "option",
                                            "name",  "engine", "display", "option",  "default"};
    EXPECT_EQ(std::vector<std::string>(config.calls.begin(), config.calls.begin() + 10), firstTwo);
}

TEST_F(PluginParametersTest, DeclaresNothingMoreWhenTheCountIsRefused)
{
    RecordedConfiguration config(false);
    EXPECT_FALSE(process.declareParameters(config));
    EXPECT_EQ(config.calls, std::vector<std::string>{"count"});
}

TEST_F(PluginParametersTest, ValueTextsOfTheFiltersAndVoices)
{
    struct Case
    {
        int index;
        float display;
        const char* text;
    };
    for (const Case& c :
         {Case{PluginProcess::kHighpass, 0.0f, "20.00Hz"},
          Case{PluginProcess::kHighpass, 100.0f, "22.00kHz"},
          Case{PluginProcess::kHighpass, 50.0f, "663.32Hz"},
          Case{PluginProcess::kLowpass, 50.0f, "663.32Hz"},
          Case{PluginProcess::kLowpass, 75.0f, "3.82kHz"}, Case{PluginProcess::kVoices, 50.0f, ""},
          Case{PluginProcess::kMix, 50.0f, ""}})
        EXPECT_EQ(process.getTextForValue(c.index, c.display), c.text)
            << c.index << " at " << c.display;

    for (int step = 0; step < 5; ++step)
        EXPECT_EQ(PluginProcess::getVoicesText(PluginProcess::kVoices, step),
                  juce::String(4 * (step + 1)));
    EXPECT_EQ(PluginProcess::getVoicesText(PluginProcess::kVoices, 5), "");
    EXPECT_EQ(PluginProcess::getVoicesText(PluginProcess::kMix, 0), "");
}

/// Where `hz` lies on the filters' text curve, 0..1.
float normalisedOf(double hz)
{
    const double p = (std::log2(hz / 440.0) + 5.0 / 12.0) / (16.0 / 3.0);
    return static_cast<float>((p + 0.7580184285) / 1.8943664645);
}

TEST_F(PluginParametersTest, TypedFrequenciesAreParsedAndClamped)
{
    struct Case
    {
        const char* text;
        float normalised;
    };
    for (const Case& c :
         {Case{"1.5k", normalisedOf(1500.0)}, Case{"1.5 khz", normalisedOf(1500.0)},
          Case{"  440hz", normalisedOf(440.0)}, Case{"10", 0.0f}, Case{"30000", 1.0f},
          Case{"abc", 0.0f}, Case{"nan", 0.0f}, Case{"1e9", 1.0f}})
    {
        float out = -1.0f;
        EXPECT_TRUE(process.parseText(PluginProcess::kLowpass, c.text, &out)) << c.text;
        EXPECT_NEAR(out, c.normalised, 1e-6f) << c.text;
    }
    float untouched = -1.0f;
    EXPECT_FALSE(process.parseText(PluginProcess::kMix, "50", &untouched));
    EXPECT_EQ(untouched, -1.0f);

    // A text read back gives the value it was made from, to its two decimals.
    for (const float display : {0.0f, 12.5f, 50.0f, 81.0f, 100.0f})
    {
        float out = -1.0f;
        process.parseText(PluginProcess::kHighpass,
                          process.getTextForValue(PluginProcess::kHighpass, display), &out);
        EXPECT_NEAR(out * 100.0f, display, 0.05f) << display;
    }
}

TEST_F(PluginParametersTest, BothSidesHaveTwoChannelsOfAStereoPair)
{
    ChannelNameList inputs, outputs;
    EXPECT_TRUE(process.describeChannels(inputs, outputs));
    for (const ChannelNameList* side : {&inputs, &outputs})
    {
        ASSERT_EQ(side->size(), 2);
        EXPECT_EQ(side->getName(0), "1");
        EXPECT_EQ(side->getName(1), "2");
        EXPECT_TRUE(side->isStereoPair(0) && side->isStereoPair(1));
        EXPECT_EQ(side->getName(2), "");
        EXPECT_FALSE(side->isStereoPair(2));
    }
}

} // namespace
} // namespace velmora
