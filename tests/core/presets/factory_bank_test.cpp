// The factory bank of the source tree, read the way the preset library reads outside XML: its
// program documents, and the level of every program on pink noise through the real process
// object and parameter store. Also the level measurement that the bank is levelled with.
#include "base/xml/xml_text.h"
#include "tools/factory_levels/program_level.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace velmora::factory
{
namespace
{

// Parses the bank once into a tree that the FactoryBank tests share and only read: one checks the
// XML itself, the others go through programs(), which flattens each program into an array in
// parameter order for comparing and measuring. The ProgramLevel tests need no bank. They check the
// measurement, levelDb and findVolume against a gain known in closed form, and the noise against
// its spectrum.
constexpr int kProgramCount = 32;
constexpr int kLongestName = 23; // what hosts show of a program's name
constexpr double kLevelToleranceDb = 3.0;

struct Program
{
    juce::String name;
    ProgramValues values{};
};

class FactoryBank : public testing::Test
{
protected:
    // Runs before the suite's first test. XML that does not parse leaves null here, and the
    // assertion in SetUp then fails each test before its body can dereference it.
    static void SetUpTestSuite()
    {
        bank_ = parseXml(juce::File(VELMORA_FACTORY_BANK).loadFileAsString());
    }
    static void TearDownTestSuite() { bank_.reset(); }

    void SetUp() override { ASSERT_NE(bank_, nullptr) << "the bank does not parse"; }

    /// The programs' names and values; a value that is missing reads as -1.
    static std::vector<Program> programs()
    {
        const auto names = parameterNames();
        std::vector<Program> out;
        for (const auto* element : bank_->getChildWithTagNameIterator("Program"))
        {
            Program program{element->getStringAttribute("Name")};
            const auto* parameters = element->getChildByName("Parameters");
            for (int index = 0; index < names.size(); ++index)
            {
                // A missing number ends up as -1, outside the 0 to 1 that the bank is held to, so
                // it cannot pass for a real setting.
                const auto value =
                    parameters != nullptr ? readNumber(*parameters, names[index]) : std::nullopt;
                program.values[static_cast<std::size_t>(index)] =
                    static_cast<float>(value.value_or(-1.0));
            }
            out.push_back(program);
        }
        return out;
    }

    static inline std::unique_ptr<juce::XmlElement> bank_;
};

TEST_F(FactoryBank, HoldsThirtyTwoCompleteProgramsOfThisProduct)
{
    EXPECT_TRUE(bank_->hasTagName("Bank"));
    // Text nodes count as children too, so 32 programs with stray text between them exceed 32 and
    // stop the test before the loop reads each child as an element.
    ASSERT_EQ(bank_->getNumChildElements(), kProgramCount) << "text or other elements between";
    const auto names = parameterNames();
    ASSERT_EQ(names.size(), PluginProcess::kParameterCount);

    std::set<juce::String> seen;
    int number = 0;
    for (const auto* program : bank_->getChildIterator())
    {
        ++number;
        const juce::String name = program->getStringAttribute("Name");
        SCOPED_TRACE(testing::Message() << "program " << number << " \"" << name << "\"");
        ASSERT_TRUE(program->hasTagName("Program"));
        ASSERT_GT(program->getNumAttributes(), 0);
        EXPECT_EQ(program->getAttributeName(0), "Version");
        EXPECT_EQ(program->getIntAttribute("Version"), 1);
        EXPECT_EQ(program->getStringAttribute("Application"), "Velmora");
        EXPECT_TRUE(name.isNotEmpty() && name.trim() == name);
        EXPECT_LE(name.length(), kLongestName);
        EXPECT_TRUE(seen.insert(name).second) << "the name is used twice";
        EXPECT_TRUE(program->getStringAttribute("Author").isNotEmpty());
        EXPECT_TRUE(program->getStringAttribute("Notes").isNotEmpty());
        // Only the comma splits and nothing is trimmed: "a, b" gives "a" and " b", which fails for
        // its blank, and "a,,b" fails for the empty tag in the middle.
        const auto tags =
            juce::StringArray::fromTokens(program->getStringAttribute("Tags"), ",", "");
        EXPECT_FALSE(tags.isEmpty());
        for (const auto& tag : tags)
            EXPECT_TRUE(tag.isNotEmpty() && !tag.containsAnyOf(" \t")) << "tag \"" << tag << "\"";

        const auto* parameters = program->getChildByName("Parameters");
        ASSERT_NE(parameters, nullptr);
        EXPECT_EQ(program->getNumChildElements(), 1) << "only \"Parameters\"";
        // An equal count here, with every name found below, leaves no room for an attribute that
        // is not a parameter.
        EXPECT_EQ(parameters->getNumAttributes(), names.size());
        for (const auto& parameter : names)
        {
            const auto value = readNumber(*parameters, parameter);
            ASSERT_TRUE(value.has_value()) << parameter;
            EXPECT_GE(*value, 0.0) << parameter;
            EXPECT_LE(*value, 1.0) << parameter;
        }
    }
}

TEST_F(FactoryBank, NoTwoProgramsHaveTheSameValues)
{
    const auto all = programs();
    for (std::size_t a = 0; a < all.size(); ++a)
        for (std::size_t b = a + 1; b < all.size(); ++b)
            EXPECT_NE(all[a].values, all[b].values)
                << "\"" << all[a].name << "\" and \"" << all[b].name << "\"";
}

TEST_F(FactoryBank, EveryProgramKeepsTheLevelOfItsInput)
{
    const auto all = programs();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kProgramCount));
    for (const auto& program : all)
    {
        const double db = levelDb(program.values, kCheck);
        // Recorded ahead of the check, so the test report holds the level of programs that pass as
        // well.
        RecordProperty(program.name.toStdString(), std::to_string(db));
        EXPECT_NEAR(db, 0.0, kLevelToleranceDb) << "\"" << program.name << "\"";
    }
}

/// With "Mix" at 0 the output is the input scaled by the gain of "Volume" (0.01 + 1.99 v^3).
TEST(ProgramLevel, MeasuresTheGainAndFindsTheVolumeOfUnity)
{
    ProgramValues dry{0.3f, 0.8f, 0.5f, 0.4f, 0.6f, 0.0f, 1.0f};
    // "Volume" at 1 gives a gain of 0.01 + 1.99 = 2, about +6.02 dB; at 0.5 it gives 0.25875,
    // about -11.74 dB.
    EXPECT_NEAR(levelDb(dry, kCheck), 20.0 * std::log10(2.0), 0.01);
    dry[PluginProcess::kVolume] = 0.5f;
    EXPECT_NEAR(levelDb(dry, kCheck), 20.0 * std::log10(0.01 + 1.99 * 0.125), 0.01);

    const float unity = findVolume(dry, kCheck);
    // Unity solves 0.01 + 1.99 v^3 = 1, so v is the cube root of 0.99 / 1.99, about 0.792.
    EXPECT_NEAR(unity, std::cbrt(0.99 / 1.99), 1e-3);

    // Out of reach: fully wet, with the high-pass far above the low-pass, even the loudest
    // volume leaves the output far below the input.
    ProgramValues narrow{0.9f, 0.1f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f};
    EXPECT_EQ(findVolume(narrow, kCheck), 1.0f);
}

/// Equal energy in every octave from 39 Hz to 20 kHz, within a decibel.
TEST(ProgramLevel, NoiseIsPink)
{
    constexpr int kOrder = 14;
    constexpr int kSize = 1 << kOrder;
    constexpr int kFrames = 40;
    constexpr double kRate = 48000.0;
    juce::dsp::FFT fft(kOrder);
    // Left unnormalised: the window's scale is the same for every bin and drops out when octaves
    // are compared in decibels.
    juce::dsp::WindowingFunction<float> window(kSize, juce::dsp::WindowingFunction<float>::hann,
                                               false);
    std::vector<double> power(kSize / 2);
    // The transform works in place and needs room for twice its size.
    std::vector<float> frame(2 * kSize);
    PinkNoise noise(7);
    for (int f = 0; f < kFrames; ++f)
    {
        // The buffer still holds the previous frame's spectrum, and the noise overwrites only its
        // first half.
        std::fill(frame.begin(), frame.end(), 0.0f);
        for (int i = 0; i < kSize; ++i)
            frame[static_cast<std::size_t>(i)] = noise.next();
        window.multiplyWithWindowingTable(frame.data(), kSize);
        fft.performFrequencyOnlyForwardTransform(frame.data(), true);
        for (std::size_t bin = 0; bin < power.size(); ++bin)
            power[bin] += static_cast<double>(frame[bin]) * frame[bin];
    }
    std::vector<double> octaves;
    // Doubling 39.0625 nine times gives exactly 20000, which the strict comparison leaves out, so
    // the last octave starts at 10000 Hz.
    for (double low = 39.0625; low < 20000.0; low *= 2.0)
    {
        double sum = 0.0;
        // Rounding both ends up makes neighbouring octaves meet without sharing a bin: the first
        // runs from 13.33 to 26.67, so bins 14 to 26, and the next starts at 27.
        for (auto bin = static_cast<std::size_t>(std::ceil(low * kSize / kRate));
             bin < static_cast<std::size_t>(std::ceil(2.0 * low * kSize / kRate)); ++bin)
            sum += power[bin];
        octaves.push_back(10.0 * std::log10(sum));
    }
    ASSERT_EQ(octaves.size(), 9u);
    for (std::size_t k = 1; k < octaves.size(); ++k)
        EXPECT_NEAR(octaves[k], octaves[0], 1.0) << "octave from " << 39.0625 * (1 << k) << " Hz";
}

} // namespace
} // namespace velmora::factory
