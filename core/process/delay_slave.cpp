/*
 * Reads a delayed signal out of a ring that a delay module in another chain owns. configure must
 * come before rendering: it fetches the ring, its length and the sub-block's start position, or
 * leaves the ring null, which is the one sign for silence. Both render paths then read behind that
 * position and move it on by the frames they made.
 */
#include "core/process/delay_slave.h"

#include "norl/module/norl_delay_ring.h"
#include "norl/module/norl_module_delay.h"
#include "norl/module/norl_readers.h"
#include "norl/voice/norl_audiostream.h"

namespace velmora
{

void DelaySlave::handleEvent(const norl::Event& event)
{
    // Kept in ms and converted while rendering, so it stays right when the sample rate changes.
    if (event.type == norl::kValue)
        offsetMs_ = event.floatValue;
}

void DelaySlave::setSampleRate(float)
{
    // Taken from the stream, not from the argument. At 48000 Hz this is 48, so an offset of 10 ms
    // is 480 frames.
    framesPerMs_ = stream().getSampleRate() / 1000.0f;
}

const norl::UGDelay* DelaySlave::findMaster() noexcept
{
    const std::uint32_t version = stream().structureVersion();
    // The cached pointers hold for one structure version only. The flag is needed because a fresh
    // lookup, all zeros, could match real ids and a real version.
    if (!looked_ || lookup_.version != version || lookup_.chain != masterChain ||
        lookup_.module != masterModule)
    {
        lookup_ = {
            version, masterChain, masterModule, stream().getChain(masterChain),
            dynamic_cast<const norl::UGDelay*>(stream().getModule(masterChain, masterModule))};
        looked_ = true;
    }
    // Asked on each call and not cached, because a chain can be switched on or off while the
    // lookup stands.
    if (lookup_.masterChain == nullptr || !lookup_.masterChain->isActive())
        return nullptr;
    return lookup_.master;
}

bool DelaySlave::configure()
{
    norl::OutputPort& out = output(0);
    out.markVarying();
    // Cleared first, so that the early return below leaves no ring from an earlier sub-block.
    ring_ = nullptr;
    const norl::UGDelay* master = findMaster();
    // Whatever changes the master, or switches its chain, unsettles the stream; and while
    // the configuration stands the read position moves on exactly as the master's does.
    keepConfiguration();
    // Written as a negated comparison so that NaN fails too. A length of at least 1 keeps the wrap
    // in advance meaningful.
    if (master == nullptr || !master->isActive() || master->getBuffer() == nullptr ||
        !(master->getBufferLength() >= 1.0f))
    {
        out.markSilent();
        keepOutputs();
        return true;
    }
    ring_ = master->getBuffer();
    length_ = static_cast<int>(master->getBufferLength());
    readPosition_ = master->getSubBlockStartPosition();
    return true;
}

[[gnu::flatten]] void DelaySlave::render(int frames)
{
    renderFrames<true>(frames);
}

void DelaySlave::advance(int frames) noexcept
{
    // Whole frames below 2^24: one subtraction wraps them exactly as the fold would.
    const float length = static_cast<float>(length_);
    // With length 100 and position 90, 30 frames give 120 and wrap to 20. 250 frames give 340,
    // still 240 after one subtraction, so wrapIntoRing takes over.
    const float next = readPosition_ + static_cast<float>(frames);
    readPosition_ = next < length            ? next
                    : next - length < length ? next - length
                                             : norl::wrapIntoRing(next, length);
}

void DelaySlave::renderOneFrame()
{
    renderFrames<false>(1);
}

template <bool FromStart> void DelaySlave::renderFrames(int frames)
{
    norl::OutputPort& out = output(0);
    if (ring_ == nullptr)
    {
        out.skip(frames);
        return;
    }
    float* to = FromStart ? out.takeFromStart(frames) : out.take(frames);
    norl::withReaders(frames, norl::readFrom<FromStart>(input(1)),
                      [&](auto ms)
                      {
                          norl::withDelayFrames(ms, offsetMs_, framesPerMs_,
                                                [&](const auto& delays) {
                                                    // The position belongs to the first frame of this
                                                    // run, so advance has to wait until the read is
                                                    // done.
                                                    norl::readRingBehind(ring_, length_,
                                                                         readPosition_, delays, to,
                                                                         frames);
                                                });
                      });
    advance(frames);
}

} // namespace velmora
