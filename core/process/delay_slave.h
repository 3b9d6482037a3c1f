#pragma once

#include "norl/module/norl_module.h"

#include <cstdint>

namespace norl
{
class Chain;
class UGDelay;
} // namespace norl

namespace velmora
{

/// A tap on the ring of a `norl::UGDelay` in another chain: many voices share one delay line
/// each reading it at its own delay. It owns no delay memory.
///
/// Input 0 is bound but never read (the master writes the signal); input 1 is the delay
/// modulation in ms, to which event 12 adds an offset in ms. For the same offset and
/// modulation it returns exactly what the master would, as long as the master's chain renders
/// before the tap's (a lower voice chain, or the pre chain) and the delay stays clear of the
/// frames the master writes in a sub-block: at least two frames, and at most the ring length
/// less a sub-block.
///
/// A master that is missing, is not a `UGDelay`, has no ring or is not rendering leaves the
/// output silent. The master is looked up again only when the engine's chains or modules have
/// changed, or the master ids have; its ring is taken again in each configure, so a ring
/// rebuilt at a new sample rate is followed from the next sub-block. Rendering allocates
/// nothing.
class DelaySlave final : public norl::Module
{
public:
    /// Registered by the product before any is added.
    static constexpr int kTypeId = 53456;

    // It has nothing to do at the start of a host block, so it asks for no call there.
    DelaySlave() : Module(2, 1)
    {
        setSampleRateFlag();
        setRendersWholeSubBlocks();
    }

    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;
    void setSampleRate(float rate) override;
    void handleEvent(const norl::Event& event) override;

    /// The master: set by the patch right after the module is added, before the engine starts.
    std::int32_t masterChain = 0;
    std::int32_t masterModule = 0;

private:
    /// The master's chain and module, looked up for these ids at that structure version.
    struct Lookup
    {
        std::uint32_t version = 0;
        std::int32_t chain = 0;
        std::int32_t module = 0;
        const norl::Chain* masterChain = nullptr;
        const norl::UGDelay* master = nullptr;
    };

    const norl::UGDelay* findMaster() noexcept;
    /// From the start of the sub-block, or frame by frame from the cursors.
    template <bool FromStart> void renderFrames(int frames);
    /// The read position `frames` on, round the ring.
    void advance(int frames) noexcept;

    Lookup lookup_;
    bool looked_ = false;
    const float* ring_ = nullptr; ///< the master's guarded ring; null: silent this sub-block
    int length_ = 0;              ///< frames
    float readPosition_ = 0.0f;   ///< where the master wrote the current frame, [0, length)
    float offsetMs_ = 0.0f;
    float framesPerMs_ = 0.0f;
};

} // namespace velmora
