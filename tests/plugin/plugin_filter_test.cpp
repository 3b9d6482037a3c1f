// The processor that createPluginFilter makes: on the host's thread, as the LV2 and VST3 wrappers
// make it beside JUCE's message thread, and on the message thread, as the standalone does.
#include "plugin/plugin_filter.h"
#include "tests/support/temporary_home.h"
#include "tests/ui/message_loop.h"
#include "ui/look_and_feel/vex_look_and_feel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace velmora
{
namespace
{

juce::LookAndFeel* defaultLook()
{
    return &juce::LookAndFeel::getDefaultLookAndFeel();
}

bool productLookIsDefault()
{
    return defaultLook() == VEXLookAndFeel::getInstanceWithoutCreating();
}

class PluginFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr); // whatever an earlier test installed
    }

    test::TemporaryHome home_;
    juce::ScopedJuceInitialiser_GUI juce_; // this thread is JUCE's message thread
};

TEST_F(PluginFilterTest, AProcessorMadeOnTheHostsThreadLeavesTheLookToItsFirstAlert)
{
    juce::LookAndFeel* const before = defaultLook();

    std::unique_ptr<juce::AudioProcessor> processor;
    std::atomic<bool> made{false};
    std::thread host(
        [&]
        {
            processor = makePluginCore();
            made.store(true);
        });
    // The message thread reads the default whenever it draws; here it reads while the host's
    // thread makes the processor, without taking any message.
    bool changedMeanwhile = false;
    while (!made.load())
        changedMeanwhile = changedMeanwhile || defaultLook() != before;
    host.join();
    ASSERT_NE(processor, nullptr);
    EXPECT_FALSE(changedMeanwhile || defaultLook() != before)
        << "the host's thread changed the default look-and-feel";
    test::pumpPending();
    EXPECT_EQ(defaultLook(), before) << "nothing was drawn yet";

    // A state that holds no program warns from the host's thread; the alert is shown on the
    // message thread, in the product's look.
    juce::MemoryBlock notAProgram;
    juce::AudioProcessor::copyXmlToBinary(juce::XmlElement("Nonsense"), notAProgram);
    std::thread restore(
        [&] { processor->setStateInformation(notAProgram.getData(), int(notAProgram.getSize())); });
    restore.join();
    EXPECT_TRUE(test::pumpUntil(productLookIsDefault));
    processor.reset();
}

TEST_F(PluginFilterTest, AProcessorMadeOnTheMessageThreadInstallsTheLookAtOnce)
{
    const auto processor = makePluginCore();
    EXPECT_TRUE(productLookIsDefault());
}

} // namespace
} // namespace velmora
