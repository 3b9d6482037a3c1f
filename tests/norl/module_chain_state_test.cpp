/*
 * Checks the chain state module's two outputs: output 0 holds the number of the voice chain it
 * runs in, output 1 the tag last set on that chain. One test wires a four-voice stream by hand and
 * brings both values out through post-chain mixers; the other renders the module in the harness,
 * where the id is -1 and the tag, never set, is 0.
 */
#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

namespace norl::test
{
namespace
{

TEST(UGChainStateTest, PublishesVoiceChainIdAndTag)
{
    constexpr std::int32_t kState = 5, kReadId = 6, kReadTag = 7;
    AudioStream stream;
    stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(4));
    // No event starts a voice here, so chain 3 is switched on directly.
    stream.getChain(3)->setActive(true);
    stream.addModule(kTypeChainState, 3, kState);
    // Mixers in the post chain read the two outputs as any consumer would.
    stream.addModule(kTypeMixer, kPostChain, kReadId);
    stream.addModule(kTypeMixer, kPostChain, kReadTag);
    stream.connect(3, kState, 0, kPostChain, kReadId, 0);
    stream.connect(3, kState, 1, kPostChain, kReadTag, 0);
    stream.setOutputChannelCount(2);
    stream.mapOutput(0, kReadId, 0);
    stream.mapOutput(1, kReadTag, 0);
    stream.setOutputChannelEnabled(0, true);
    stream.setOutputChannelEnabled(1, true);
    stream.start();

    std::vector<float> id(64), tag(64);
    float* outputs[] = {id.data(), tag.data()};
    stream.getChain(3)->setVoiceTag(42);
    stream.process(nullptr, outputs, 64, {}, false);
    EXPECT_EQ(id, std::vector<float>(64, 3.0f));
    EXPECT_EQ(tag, std::vector<float>(64, 42.0f));
    const Module& state = *stream.getModule(3, kState);
    // Both outputs must be marked constant without being marked silent.
    EXPECT_TRUE(state.output(0).isConstant() && !state.output(0).isSilent());
    EXPECT_TRUE(state.output(1).isConstant() && !state.output(1).isSilent());

    // The tag is read again every sub-block.
    stream.getChain(3)->setVoiceTag(-7);
    stream.process(nullptr, outputs, 64, {}, false);
    EXPECT_EQ(tag, std::vector<float>(64, -7.0f));
}

TEST(UGChainStateTest, PostChainIdIsMinusOne)
{
    ModuleHarness h(kTypeChainState);
    const auto out = h.render(300);
    EXPECT_EQ(out[0], std::vector<float>(300, -1.0f));
    EXPECT_EQ(out[1], std::vector<float>(300, 0.0f));
}

} // namespace
} // namespace norl::test
