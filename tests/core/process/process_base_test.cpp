// What a product gets from the process base when it implements only the required hooks.
#include "core/process/process_base.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// Stubs for the hooks, with fixed return values or empty bodies; only parameterChanged has an
// effect. The getters and text functions the test calls are not overridden here, so their results
// come from ProcessBase.
class BareProduct final : public ProcessBase
{
public:
    using ProcessBase::ProcessBase;

    bool handleCommand(int, int) override { return false; }
    bool buildGraph(float) override { return true; }
    bool declareParameters(ParameterConfiguration&) override { return true; }
    bool describeChannels(ChannelNameList&, ChannelNameList&) override { return true; }
    void onProgramLoaded() override {}
    void setChannelLayout(int, int) override {}
    void noteOn(int, int, int, int) override {}
    void noteOff(int, int, int) override {}
    void allNotesOff(int, int) override {}
    void controllerChanged(int, const MidiControlId&, float) override {}
    void polyAftertouch(int, const MidiControlId&, int, float) override {}
    // Ignores the parameter index, so a change to any parameter pushes the same kind of event,
    // carrying the value and offset unaltered.
    void parameterChanged(int offset, int, float value) override
    {
        push(norl::Event().initValue(value).setTime(offset).targetPreChain(1));
    }
    void objectParameterChanged(int, const InternalParameter&) override {}
    void loadSettings(juce::PropertySet*) override {}
    void saveSettings(juce::PropertySet*) override {}
};

TEST(ProcessBaseTest, DefaultsOfAProductThatImplementsOnlyTheRequiredHooks)
{
    // Declared before the product, which pushes into this same queue, so that it is destroyed
    // after it.
    EventQueue queue;
    BareProduct product(ProcessServices{queue});

    // Read straight after construction: buildGraph and setChannelLayout have not been called.
    EXPECT_EQ(product.getInputCount(), 0);
    EXPECT_EQ(product.getOutputCount(), 0);
    EXPECT_FALSE(product.getAccumulateOutput());
    EXPECT_EQ(product.getTransportCycleBeats(), 262144);
    EXPECT_TRUE(product.usesFreeRunningTransport());
    EXPECT_EQ(product.decorateText(0, "12 dB"), "12 dB");
    EXPECT_EQ(product.getTextForValue(0, 50.0f), "");
    EXPECT_EQ(product.getInfoText(), "");
    // A marker that parsing "12" could not produce, so the check below shows that a refused parse
    // leaves the caller's value untouched.
    float parsed = -1.0f;
    EXPECT_FALSE(product.parseText(0, "12", &parsed));
    EXPECT_EQ(parsed, -1.0f);
    juce::XmlElement preset("Program");
    EXPECT_TRUE(product.approvePresetSave(juce::File(), preset));
    EXPECT_EQ(product.getServices().presetModel, nullptr);

    // The hooks reach the engine through the processor's queue.
    product.parameterChanged(12, 0, 0.25f);
    // One call must give exactly one event: offset 12 becomes its time, and 0.25, exact in binary,
    // can be compared without a tolerance.
    std::vector<norl::Event> events;
    queue.drainInto(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].time, 12);
    EXPECT_EQ(events[0].floatValue, 0.25f);
}

} // namespace
} // namespace velmora
