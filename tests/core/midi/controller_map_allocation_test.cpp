// The audio side of MIDI control must not touch the heap: capturing a controller for MIDI learn,
// taking the newest published bindings and applying them. This executable counts the heap
// calls made meanwhile (tests/support/counting_allocator).
#include "core/midi/midi_controller_map.h"
#include "core/midi/midi_mod_matrix_butler.h"

#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

#include <array>

namespace velmora::test
{
namespace
{

TEST(ControllerMapAllocationTest, CapturingAndApplyingControllersAllocateNothing)
{
    MidiControllerMap map;
    MidiModMatrixButler butler(map);
    butler.setLearning(true);
    butler.learnParameter(4);
    std::array<float, 8> values{};
    map.setTarget([&values](int index, int, float value)
                  { values[static_cast<std::size_t>(index)] = value; });

    for (int round = 0; round < 40; ++round)
    {
        // The message thread's side, between two blocks: from none to many publications.
        for (int i = 0; i < round % 4; ++i)
            map.install({{i, {7, 1}}, {3 + i, {7, 1}}, {6, {9, 1}}});
        const float value = static_cast<float>(round) / 40.0f;
        EXPECT_EQ(allocationsDuring(
                      [&]
                      {
                          for (const int controller : {7, 9, 11})
                          {
                              butler.captureController({controller, 3});
                              map.applyController(round, {controller, 1}, value);
                          }
                      }),
                  0)
            << "round " << round;
        if (round > 0) // controller 9 drives parameter 6 from the first table on
        {
            EXPECT_EQ(values[6], value);
        }
        butler.dispatchIfChanged(); // learning binds on the message thread
    }
    EXPECT_EQ(butler.getControllerForParameter(4), (MidiControlId{11, 1}));
}

} // namespace
} // namespace velmora::test
