// The processors that the Audio Unit and RTAS modules make: one class but for the Audio Unit's
// AUExtensions and the format that their About box names.
#include "plugin/au/au_plugin_core.h"
#include "plugin/rtas/rtas_format.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

class FormatProcessorsTest : public testing::Test
{
protected:
    // Declared before juce, so HOME and XDG_CONFIG_HOME already point into the temporary folder
    // when JUCE starts, and are restored only after JUCE has shut down, since members are
    // destroyed in reverse order.
    test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
};

TEST_F(FormatProcessorsTest, DifferOnlyInAUExtensionsAndTheFormatName)
{
    const struct
    {
        const ModuleFormat& format;
        const char* formatName;
        juce::AudioProcessor::WrapperType wrapper;
        bool hasExtensions;
    } cases[] = {
        {au::kAudioUnitFormat, "Audio Unit", juce::AudioProcessor::wrapperType_AudioUnit, true},
        {rtas::kRtasFormat, "RTAS", juce::AudioProcessor::wrapperType_Undefined, false},
    };
    // Empty until the first case fills it; the RTAS state is then compared with the Audio Unit's
    // byte for byte.
    juce::MemoryBlock firstState;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.formatName);
        const auto processor = makeFormatProcessor(c.format);
        auto* core = dynamic_cast<PluginCore*>(processor.get());
        // Stops the test here, because the next check dereferences core.
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(core->formatName, c.formatName);
        EXPECT_EQ(processor->wrapperType, c.wrapper);
        // A cast across to a sibling base: it succeeds only when the concrete class behind the
        // AudioProcessor pointer also derives from AUExtensions.
        EXPECT_EQ(dynamic_cast<AUExtensions*>(processor.get()) != nullptr, c.hasExtensions);
        EXPECT_TRUE(processor->hasEditor());

        // Otherwise the same processor: the same fresh program in the same state block.
        juce::MemoryBlock state;
        processor->getStateInformation(state);
        // An empty state would also break the comparison below, which takes an empty firstState to
        // mean that no case has run yet.
        ASSERT_GT(state.getSize(), 0u);
        if (firstState.isEmpty())
            firstState = state;
        else
            EXPECT_EQ(state, firstState);
    }
    const PluginCore madeElsewhere;
    EXPECT_EQ(madeElsewhere.wrapperType, juce::AudioProcessor::wrapperType_Undefined)
        << "the wrapper type is the format's only while it makes its processor";
}

TEST_F(FormatProcessorsTest, TheAudioUnitViewWorksInDisplayUnitsWithADefaultOfItsOwn)
{
    au::AUPluginCore core;
    // Both references view the same object; the interface a call goes through decides the unit of
    // its values.
    const AUExtensions& extensions = core;
    const GetParameterValue& values = core;
    constexpr int kVoices = 2;
    constexpr int kMix = 5;
    constexpr int kVolume = 6;

    // One signature, two meanings: display units there, normalised here.
    EXPECT_NEAR(extensions.getDefaultValue(kVolume), -0.003f, 1e-4);
    // The two defaults agree across the volume's range of -40 to 6 dB: 0.8695 * 46 - 40 = -0.003.
    EXPECT_FLOAT_EQ(values.getDefaultValue(kVolume), 0.8695f);
    EXPECT_FLOAT_EQ(extensions.getDefaultValue(kMix), 50.0f);
    EXPECT_FLOAT_EQ(values.getDefaultValue(kMix), 0.5f);

    EXPECT_EQ(extensions.getMinimum(kVolume), -40.0f);
    EXPECT_EQ(extensions.getMaximum(kVolume), 6.0f);
    EXPECT_EQ(extensions.getUnitLabel(kVolume), "dB");
    EXPECT_EQ(extensions.getUnitLabel(kMix), "%");
    EXPECT_EQ(extensions.getScalingName(kVolume), "linear");
    EXPECT_EQ(extensions.getScalingName(kVoices), "enum");
    // Step texts do not depend on the unit, so both interfaces give the same text for index 4.
    EXPECT_EQ(extensions.getStepText(kVoices, 4), "20");
    EXPECT_EQ(values.getStepText(kVoices, 4), "20");

    // Set in percent, stored normalised: 25 of 100 reads back as 0.25 through GetParameterValue
    // and the JUCE parameter, and as 25 through AUExtensions.
    core.setDisplayValue(kMix, 25.0f);
    EXPECT_FLOAT_EQ(values.getValue(kMix), 0.25f);
    EXPECT_FLOAT_EQ(extensions.getDisplayValue(kMix), 25.0f);
    EXPECT_FLOAT_EQ(core.getParameters()[kMix]->getValue(), 0.25f) << "the host's view too";
}

} // namespace
} // namespace velmora
