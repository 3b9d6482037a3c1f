/*
 * Runs the meters against the rig's plugin core and compares what they draw or report with the
 * core's own figures. Audio passes through process into the core, which updates level records,
 * load and voice count, and a meter reads its source on a tick. A test therefore changes the
 * source first, ticks second and looks last. The level test also writes the record by hand to get
 * exact bar heights.
 */
#include "core/interfaces/midi_activity_source.h"
#include "norl/module/norl_module_level_meter.h"
#include "tests/ui/widgets/widget_rig.h"
#include "ui/widgets/meters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace velmora
{
namespace
{

constexpr int kPostChain = -1;
constexpr int kLeftMeter = 50;
constexpr int kRightMeter = 51;
const juce::Colour kBackground(0xff404040);
const juce::Colour kBar(0xffa1cca5);
const juce::Colour kClip(0xffff3e41);

class MetersTest : public ::testing::Test
{
protected:
    std::unique_ptr<VEXVUMeter> meter(int widgetId, int moduleId)
    {
        auto made = rig.make<VEXVUMeter>(widgettype::kVuMeter, widgetId);
        // EXPECT is used because GoogleTest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_NE(made, nullptr);
        made->setLevelSource(kPostChain, moduleId);
        return made;
    }

    norl::LevelMeterValue& record(int moduleId)
    {
        // This is the core's own record, not a copy, so writing to it changes what the meter reads
        // on its next tick. The cast relies on moduleId naming a level meter module.
        return *static_cast<norl::LevelMeterValue*>(rig.core.getModuleValue(kPostChain, moduleId));
    }

    /// After a tick (the meter is buffered and repaints only on a change it sees then): the
    /// pixel rows that are not background, and the colour of the bottom row.
    static std::pair<int, juce::Colour> bar(VEXVUMeter& m)
    {
        m.uiTick();
        const juce::Image shot = m.createComponentSnapshot(m.getLocalBounds(), false, 1.0f);
        // Column 4 is the middle of the 9 pixel wide meter. The bar grows from the bottom, so the
        // bottom row has the bar's colour as soon as any row is filled.
        int rows = 0;
        for (int y = 0; y < shot.getHeight(); ++y)
            if (shot.getPixelAt(4, y) != kBackground)
                ++rows;
        return {rows, shot.getPixelAt(4, shot.getHeight() - 1)};
    }

    void process(float amplitude, int blocks)
    {
        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        for (int n = 0; n < blocks; ++n)
        {
            // A square wave that changes sign every 32 samples, so its peak is exactly the
            // amplitude. The buffer is refilled for each block because processBlock works in
            // place.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample(c, i, (i / 32) % 2 == 0 ? amplitude : -amplitude);
            rig.core.processBlock(buffer, midi);
        }
    }

    test::WidgetRig rig;
};

TEST_F(MetersTest, TheLevelMeterShowsItsRecordOverSeventyDecibels)
{
    auto left = meter(20009, kLeftMeter);
    ASSERT_TRUE(left->hasLevelSource());
    EXPECT_EQ(left->getBounds(), juce::Rectangle<int>(0, 0, 9, 58));
    norl::LevelMeterValue& value = record(kLeftMeter);
    // Level 1 is 0 dB and fills all 58 rows, 2 is held there, and 0.000316 is the -70 dB floor.
    // For 0.0316 the cut is at 58 - 10.8 = 47.2, truncated to 47, so rows 47 to 57 are filled.
    struct Case
    {
        float level;
        int rows;
    };
    // -30 dB: n = 0.571, n^3 = 0.187 of 58 rows, of which the truncated cut leaves 11.
    for (const Case& c :
         {Case{1.0f, 58}, Case{0.0f, 0}, Case{0.0316f, 11}, Case{2.0f, 58}, Case{0.000316f, 0}})
    {
        value.level = c.level;
        EXPECT_EQ(bar(*left).first, c.rows) << c.level;
    }
    // This is the fraction before cubing: (70 - 30) / 70 = 0.571.
    EXPECT_NEAR(VEXVUMeter::barFraction(0.0316f), 0.571f, 0.001f);

    value.level = 0.5f;
    EXPECT_EQ(bar(*left).second, kBar);
    // The level stays at 0.5, so the clip flag alone changes the colour.
    value.clip = 1;
    EXPECT_EQ(bar(*left).second, kClip);

    // A meter without a module shows nothing and ticks quietly.
    auto none = meter(20011, 52);
    EXPECT_FALSE(none->hasLevelSource());
    none->uiTick();
    EXPECT_EQ(bar(*none).first, 0);
}

TEST_F(MetersTest, TheLevelMeterFollowsTheEngineAndAClickClearsTheClipOfLinkedMeters)
{
    auto left = meter(20009, kLeftMeter);
    auto right = meter(20010, kRightMeter);
    left->linkMeter(right.get());
    right->linkMeter(left.get());
    // Passing null must not undo the link made above, because the click on the left meter below
    // still has to clear the right one.
    left->linkMeter(nullptr);

    process(0.0f, 4);
    EXPECT_EQ(bar(*left).first, 0);
    process(1.5f, 4); // louder than full scale: both outputs clip
    rig.factory.tickAll();
    EXPECT_GT(record(kLeftMeter).level.load(), 0.0f);
    const auto [rows, colour] = bar(*left);
    EXPECT_GT(rows, 50);
    EXPECT_EQ(colour, kClip);
    ASSERT_NE(record(kRightMeter).clip.load(), 0);

    const juce::Point<float> at(4.0f, 4.0f);
    left->mouseDown(test::WidgetRig::mouse(*left, at, at));
    // No tick comes between the click and these checks, so the click itself clears both records.
    // The right meter shows its normal colour after its next tick.
    EXPECT_EQ(record(kLeftMeter).clip.load(), 0);
    EXPECT_EQ(record(kRightMeter).clip.load(), 0);
    EXPECT_EQ(bar(*right).second, kBar);
}

/// The processor's MIDI activity, as the editor reads it.
class CoreActivity final : public MidiActivitySource
{
public:
    explicit CoreActivity(PluginCore& core) : core_(core) {}
    bool takeMidiInActivity() override { return core_.takeMidiInActivity(); }
    bool takeMidiOutActivity() override { return core_.takeMidiOutActivity(); }

private:
    // Held by reference, so the core has to outlive this object. Here it belongs to the fixture's
    // rig, which does.
    PluginCore& core_;
};

TEST_F(MetersTest, TheMidiLampLightsForFourTicksAfterActivity)
{
    auto lamp = rig.make<MidiIndicator>(widgettype::kMidiIndicator, 30);
    ASSERT_NE(lamp, nullptr);
    lamp->setSize(20, 20);
    CoreActivity activity(rig.core);
    lamp->setActivitySource(&activity);
    auto pixel = [&] { return lamp->createComponentSnapshot(lamp->getLocalBounds(), false, 1.0f); };
    const juce::Image dark = pixel();

    // A single signal is taken on the first tick, which lights the lamp, and the lamp stays lit
    // for three more ticks with no further activity.
    rig.core.signalMidiIn();
    std::vector<bool> lit;
    for (int tick = 0; tick < 6; ++tick)
    {
        rig.factory.tickAll();
        lit.push_back(lamp->isInputLit());
    }
    EXPECT_EQ(lit, (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_FALSE(lamp->isOutputLit());

    // The input is lit directly and the output through the source, so one tick has to keep the
    // first and pick up the second.
    lamp->flashInput();
    rig.core.signalMidiOut();
    rig.factory.tickAll();
    EXPECT_TRUE(lamp->isInputLit());
    EXPECT_TRUE(lamp->isOutputLit());
    // The both-lit lamp is drawn in its own colour.
    const juce::Image both = pixel();
    // The pixel must also differ from the dark picture, so a part of the lamp that has this colour
    // when unlit does not count.
    bool found = false;
    for (int y = 0; y < 20 && !found; ++y)
        for (int x = 0; x < 20 && !found; ++x)
            found = both.getPixelAt(x, y).getAlpha() == 255 &&
                    both.getPixelAt(x, y).withAlpha(1.0f) == juce::Colour(0xfff27000) &&
                    dark.getPixelAt(x, y) != both.getPixelAt(x, y);
    EXPECT_TRUE(found);
}

TEST_F(MetersTest, TheCpuAndVoiceMetersShowTheProcessorsFigures)
{
    auto cpu = rig.make<CPUMeterWidget>(widgettype::kCpuMeter, 31);
    auto voices = rig.make<PolyMeterWidget>(widgettype::kPolyMeter, 32);
    ASSERT_NE(cpu, nullptr);
    ASSERT_NE(voices, nullptr);
    EXPECT_EQ(cpu->getBounds(), juce::Rectangle<int>(0, 0, 62, 22));
    EXPECT_EQ(voices->getBounds(), juce::Rectangle<int>(0, 0, 48, 22));

    // All twenty voices, then four: the sixteen gated ones release through their 35 ms fade.
    rig.changeFromOutside(2, 1.0f);
    process(0.5f, 4);
    rig.changeFromOutside(2, 0.0f);
    // At 48 frames per millisecond this block lasts 10.7 ms and the single frames below add 1 ms,
    // well inside the 35 ms fade, so the released voices still count.
    process(0.5f, 1);
    // Blocks of one frame cost the engine its fixed work for 1/48 ms of sound: a load above the
    // meter's 1 % floor, so that the meter shows it.
    juce::AudioBuffer<float> frame(2, 1);
    juce::MidiBuffer midi;
    for (int n = 0; n < 48; ++n)
    {
        frame.clear();
        rig.core.processBlock(frame, midi);
    }
    // The core gives a percentage and the meter works with a fraction. No audio is processed
    // between the two ticks, so both see this same load.
    const float load = rig.core.getCpuLoad() / 100.0f;
    ASSERT_GE(load, 0.01f);
    cpu->uiTick();
    const float once = std::min(0.1f * load, 1.0f);
    EXPECT_NEAR(cpu->getSmoothedLoad(), once, 1e-6f);
    cpu->uiTick();
    // Each tick moves the shown value a tenth of the way to the load, starting from 0. A load of
    // 0.5 gives 0.05, then 0.05 + 0.45 * 0.1 = 0.095, which the text truncates to 9%.
    const float twice = std::min(once + (load - once) * 0.1f, 1.0f);
    EXPECT_NEAR(cpu->getSmoothedLoad(), twice, 1e-6f);
    EXPECT_EQ(cpu->getText(), juce::String(static_cast<int>(twice * 100.0f)) + "%");

    EXPECT_EQ(rig.core.getActiveVoiceCount(), 16);
    voices->uiTick();
    EXPECT_EQ(voices->getVoiceCount(), 16);
    // Ten blocks last about 107 ms, longer than the fade.
    process(0.5f, 10); // the fades end: the voices are free again
    voices->uiTick();
    EXPECT_EQ(voices->getVoiceCount(), 0);
}

} // namespace
} // namespace velmora
