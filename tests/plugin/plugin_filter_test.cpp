// The processor that createPluginFilter makes, on the host's thread as the LV2 and VST3 wrappers
// make it, beside JUCE's message thread.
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

TEST(PluginFilterTest, AProcessorMadeOnTheHostsThreadSetsTheLookAndFeelOnTheMessageThread)
{
    test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;              // this thread is JUCE's message thread
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr); // whatever an earlier test installed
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

    // The message thread installs it at its next turn, and the processor's alerts come after.
    EXPECT_TRUE(test::pumpUntil(
        [] { return defaultLook() == VEXLookAndFeel::getInstanceWithoutCreating(); }));
    processor.reset();
}

} // namespace
} // namespace velmora
