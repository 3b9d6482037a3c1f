// Parameter changes and rendering must not touch the heap: they run on the audio thread. This
// executable counts the heap calls made meanwhile (tests/support/counting_allocator).
#include "process_rig.h"

#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

#include <new>
#include <random>

namespace velmora::test
{
namespace
{

void* volatile sink = nullptr;

TEST(RenderAllocationTest, TheCounterSeesAnAllocation)
{
    EXPECT_EQ(allocationsDuring(
                  []
                  {
                      sink = ::operator new(16);
                      ::operator delete(sink);
                  }),
              1);
}

TEST(RenderAllocationTest, ParameterChangesAndBlocksOfAnySizeAllocateNothing)
{
    ProcessRig rig;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-0.5f, 0.5f);
    auto fill = [&](int frames)
    {
        for (auto& channel : rig.io)
            for (int i = 0; i < frames; ++i)
                channel[static_cast<std::size_t>(i)] = value(random);
    };
    fill(256);
    rig.processBlock(256); // the first block works out the graph

    constexpr int kSizes[] = {1, 7, 64, 256, 1000, 4096, 8192, 255};
    for (int round = 0; round < 48; ++round)
    {
        if (round == 16)
            rig.prepare(44100.0f, 1, 2); // a new rate and layout, under the callback lock
        if (round == 32)
            rig.prepare(96000.0f, 2, 2);
        const int frames = kSizes[round % 8];
        fill(frames);
        const float x = static_cast<float>(round % 5);
        EXPECT_EQ(allocationsDuring(
                      [&]
                      {
                          rig.set(PluginProcess::kVoices, x, frames / 2);
                          rig.set(PluginProcess::kDetune, 0.15f + 0.3f * x);
                          rig.set(PluginProcess::kStereo, 2.0f * x);
                          rig.set(PluginProcess::kMix, 0.2f * x);
                          rig.set(PluginProcess::kVolume, 0.1f + 0.4f * x);
                          rig.set(PluginProcess::kHighpass, -1.0f + 0.2f * x);
                          rig.set(PluginProcess::kLowpass, 1.25f - 0.2f * x);
                          rig.processBlock(frames);
                      }),
                  0)
            << "round " << round << ", " << frames << " frames";
    }
}

} // namespace
} // namespace velmora::test
