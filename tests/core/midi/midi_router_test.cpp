// What the process object's MIDI hooks receive for a block's messages.
#include "core/midi/midi_router.h"
#include "tests/core/recording_process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

namespace velmora::test
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

struct Message
{
    int frame;
    std::initializer_list<std::uint8_t> bytes;
};

/// What the router tells of the controllers that moved.
class ControllerLog final : public ControllerSink
{
public:
    void controllerMoved(int, int controller, float) noexcept override
    {
        moved.push_back(controller);
    }
    std::vector<int> moved;
};

class MidiRouterTest : public testing::Test
{
protected:
    /// Routes one block of messages and returns the hook calls it made.
    std::vector<std::string> route(std::initializer_list<Message> messages)
    {
        juce::MidiBuffer midi;
        for (const Message& m : messages)
        {
            const std::vector<std::uint8_t> bytes(m.bytes);
            midi.addEvent(bytes.data(), static_cast<int>(bytes.size()), m.frame);
        }
        process.calls.clear();
        router.route(midi, process);
        return process.calls;
    }

    EventQueue queue;
    RecordingProcess process{ProcessServices{queue}};
    MidiRouter router;
};

TEST_F(MidiRouterTest, EachKindReachesItsHookAtAPositionRoundedDownToFourFrames)
{
    EXPECT_THAT(route({{0, {0x90, 60, 100}},
                       {7, {0x81, 61, 0}},
                       {9, {0x92, 62, 0}},
                       {13, {0xB3, 7, 127}},
                       {14, {0xE0, 0x00, 0x40}},
                       {15, {0xE0, 0x00, 0x00}},
                       {16, {0xA1, 60, 127}},
                       {21, {0xD5, 0}},
                       {22, {0xB0, 123, 0}},
                       {23, {0xC0, 5}}}),
                ElementsAre("on 0 60 100 1", "off 4 61 2", "off 8 62 3", "cc 12 7/4 1.00000",
                            "cc 12 1000/1 0.00000", "cc 12 1000/1 -1.00000",
                            "poly 16 1002/2 60 1.00000", "cc 20 1001/6 0.00000", "all-off 20 1"));
}

TEST_F(MidiRouterTest, SystemExclusiveAndTruncatedMessagesReachNoHook)
{
    EXPECT_THAT(route({{0, {0xF0, 0x7E, 0x7F, 0xF7}}, {1, {0x90, 60}}, {2, {0xB0}}, {3, {0xD0}}}),
                IsEmpty());
}

TEST_F(MidiRouterTest, AMessageWithADataByteOf128OrMoreReachesNoHook)
{
    // Every kind with a hook, with each of its data bytes in turn out of MIDI's range: not one
    // reaches the process object, the pedal or the controller sink, and none is masked into a
    // neighbour (148 is 20 with its top bit set).
    for (const std::vector<std::uint8_t>& bytes :
         std::vector<std::vector<std::uint8_t>>{{0x90, 188, 100},
                                                {0x90, 60, 200},
                                                {0x80, 188, 0},
                                                {0x80, 60, 128},
                                                {0xA1, 188, 127},
                                                {0xA1, 60, 255},
                                                {0xB0, 148, 64},
                                                {0xB0, 20, 200},
                                                {0xB0, 64, 255},  // the pedal
                                                {0xB0, 123, 128}, // all notes off
                                                {0xB0, 251, 0},   // 123 with its top bit set
                                                {0xC0, 133},
                                                {0xD5, 200},
                                                {0xE0, 128, 0x40},
                                                {0xE0, 0x00, 192}})
    {
        SCOPED_TRACE(testing::PrintToString(bytes));
        juce::MidiBuffer midi;
        midi.addEvent(bytes.data(), static_cast<int>(bytes.size()), 0);
        ControllerLog controllers;
        process.calls.clear();
        router.route(midi, process, &controllers);
        EXPECT_THAT(process.calls, IsEmpty());
        EXPECT_THAT(controllers.moved, IsEmpty());
        EXPECT_FALSE(router.isSustainHeld());
    }
    // The same bytes with the top bit clear are MIDI, and go where they belong.
    EXPECT_THAT(route({{0, {0xB0, 20, 72}}, {0, {0xE0, 0x00, 0x40}}}),
                ElementsAre("cc 0 20/1 0.56693", "cc 0 1000/1 0.00000"));
}

TEST_F(MidiRouterTest, NoteOffsWaitForThePedalAndComeOutInOrderWhereItIsReleased)
{
    EXPECT_THAT(route({{0, {0xB0, 64, 127}}, {4, {0x80, 60, 0}}, {8, {0x91, 62, 0}}}),
                ElementsAre("cc 0 64/1 1.00000"));
    EXPECT_TRUE(router.isSustainHeld());
    // A second pedal-down changes nothing; the held note-offs stay for the next block.
    EXPECT_THAT(route({{0, {0xB0, 64, 100}}, {3, {0x80, 64, 0}}}),
                ElementsAre("cc 0 64/1 0.78740"));
    EXPECT_THAT(route({{41, {0xB0, 64, 10}}, {44, {0x80, 65, 0}}}),
                ElementsAre("off 40 60 1", "off 40 62 2", "off 40 64 1", "cc 40 64/1 0.07874",
                            "off 44 65 1"));
    EXPECT_FALSE(router.isSustainHeld());
    EXPECT_EQ(router.heldNoteOffCount(), 0u);
}

TEST_F(MidiRouterTest, ANoteOffBeyondTheHeldCapacityPassesAtOnce)
{
    route({{0, {0xB0, 64, 127}}});
    juce::MidiBuffer midi;
    for (std::size_t i = 0; i <= MidiRouter::kHeldCapacity; ++i)
        midi.addEvent(juce::MidiMessage::noteOff(1, static_cast<int>(i % 128)), 0);
    process.calls.clear();
    router.route(midi, process);
    EXPECT_EQ(router.heldNoteOffCount(), MidiRouter::kHeldCapacity);
    EXPECT_THAT(process.calls, ElementsAre("off 0 0 1"));
}

} // namespace
} // namespace velmora::test
