// MIDI learn end to end on the real map: the audio side captures, the message thread binds, and
// the editor's detector finds the bindings that changed.
#include "core/midi/mapping_config_change_detector.h"
#include "core/midi/midi_controller_map.h"
#include "core/midi/midi_mod_matrix_butler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace velmora::test
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

constexpr MidiControlId kUnbound{};

MidiControlId cc(int number)
{
    return {number, 1};
}

class MidiLearnTest : public testing::Test
{
protected:
    MidiLearnTest()
    {
        map.setTarget([this](int index, int, float) { driven.push_back(index); });
    }

    /// A controller message as the processor hands it over: the learn object captures it, the
    /// map applies it on channel 1; then the message thread's timer turn runs.
    void move(int controller, int channel = 1)
    {
        butler.captureController({controller, channel});
        map.applyController(0, cc(controller), 0.5f);
        butler.dispatchIfChanged();
    }

    /// The parameters that controller drives now.
    std::vector<int> drivenBy(int controller)
    {
        driven.clear();
        map.applyController(0, cc(controller), 0.5f);
        return driven;
    }

    MidiControllerMap map;
    MidiModMatrixButler butler{map};
    std::vector<int> driven;
};

TEST_F(MidiLearnTest, MovingAControllerWhileLearningBindsAndRebindsTheChosenParameter)
{
    map.assign(cc(20), 3);
    butler.setLearning(true);
    EXPECT_TRUE(butler.isLearning());

    butler.learnParameter(3); // removes the binding at once
    EXPECT_EQ(butler.getControllerForParameter(3), kUnbound);
    EXPECT_THAT(drivenBy(20), IsEmpty());

    move(7, 5); // learned from channel 5, bound channel-free
    EXPECT_EQ(butler.getControllerForParameter(3), cc(7));
    EXPECT_THAT(drivenBy(7), ElementsAre(3));

    move(9); // still learning parameter 3: the second controller takes it over
    EXPECT_EQ(butler.getControllerForParameter(3), cc(9));
    EXPECT_THAT(drivenBy(7), IsEmpty());
    EXPECT_THAT(drivenBy(9), ElementsAre(3));
}

TEST_F(MidiLearnTest, AChoiceMadeWithLearningOffWaitsForLearningToBeSwitchedOn)
{
    map.assign(cc(20), 2);
    butler.learnParameter(2); // learning is off: nothing removed
    EXPECT_EQ(butler.getControllerForParameter(2), cc(20));
    move(7); // not captured
    EXPECT_EQ(butler.getControllerForParameter(2), cc(20));

    butler.setLearning(true);
    move(7);
    EXPECT_EQ(butler.getControllerForParameter(2), cc(7));

    // Off and on again: the parameter chosen last is still the one that learns.
    butler.setLearning(false);
    move(8);
    EXPECT_EQ(butler.getControllerForParameter(2), cc(7));
    butler.setLearning(true);
    move(8);
    EXPECT_EQ(butler.getControllerForParameter(2), cc(8));
}

TEST_F(MidiLearnTest, WithoutAChosenParameterOrInTargetModeNoParameterIsBound)
{
    butler.setLearning(true);
    move(7); // nothing chosen yet
    EXPECT_THAT(map.getParameterTable(), IsEmpty());

    const ModulationTargetKey target{0, 1, 2};
    map.assignTarget(cc(11), target);
    map.assign(cc(12), 4);
    butler.learnParameter(1);
    butler.learnTarget(target); // the target's binding goes at once, the parameter's stays
    EXPECT_EQ(butler.getControllerForTarget(target), kUnbound);
    move(7);
    EXPECT_EQ(butler.getControllerForTarget(target), kUnbound);
    EXPECT_EQ(map.getParameterTable(), (MidiControllerMap::ParameterTable{{4, cc(12)}}));
}

class RecordingHandler final : public midi::MappingConfigChangeHandler
{
public:
    std::vector<int> changed;
    void mappingChanged(int parameterIndex) override { changed.push_back(parameterIndex); }
};

/// The editor's side: it polls the detector whenever the map sends a change message.
class PollOnChange final : public juce::ChangeListener
{
public:
    explicit PollOnChange(MappingConfigChangeDetector& detector) : detector_(detector) {}
    void changeListenerCallback(juce::ChangeBroadcaster*) override { detector_.poll(); }

private:
    MappingConfigChangeDetector& detector_;
};

TEST_F(MidiLearnTest, TheEditorHearsOfEveryParameterWhoseBindingChanged)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    map.install({{1, cc(7)}, {5, cc(8)}});
    auto handler = std::make_shared<RecordingHandler>();
    MappingConfigChangeDetector detector(6, butler, handler);
    PollOnChange editor(detector);
    map.addChangeListener(&editor);

    butler.setLearning(true);
    butler.learnParameter(5);
    map.dispatchPendingMessages();
    EXPECT_THAT(handler->changed, ElementsAre(5));

    move(9);
    map.assign(cc(9), 0);
    map.assign({9, 2}, 1); // a different channel counts as a different binding
    map.dispatchPendingMessages();
    EXPECT_THAT(handler->changed, ElementsAre(5, 0, 1, 5));

    map.republish(); // nothing changed: nothing told
    map.dispatchPendingMessages();
    EXPECT_THAT(handler->changed, ElementsAre(5, 0, 1, 5));
    map.removeChangeListener(&editor);

    // Without a handler, polling only follows the bindings: it calls nothing (here, in a copy of
    // the process, so that a call through the missing handler fails the test, not the run).
    MappingConfigChangeDetector silent(6, butler, nullptr);
    map.removeParameter(0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            silent.poll();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace velmora::test
