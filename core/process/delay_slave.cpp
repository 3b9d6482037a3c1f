#include "core/process/delay_slave.h"

#include "norl/module/norl_delay_ring.h"
#include "norl/module/norl_module_delay.h"
#include "norl/module/norl_readers.h"
#include "norl/voice/norl_audiostream.h"

namespace velmora
{

void DelaySlave::handleEvent(const norl::Event& event)
{
    if (event.type == norl::kValue)
        offsetMs_ = event.floatValue;
}

void DelaySlave::setSampleRate(float)
{
    framesPerMs_ = stream().getSampleRate() / 1000.0f;
}

bool DelaySlave::configure()
{
    norl::OutputPort& out = output(0);
    out.markVarying();
    ring_ = nullptr;
    const norl::Chain* chain = stream().getChain(masterChain);
    const auto* master =
        dynamic_cast<const norl::UGDelay*>(stream().getModule(masterChain, masterModule));
    if (chain == nullptr || !chain->isActive() || master == nullptr || !master->isActive() ||
        master->getBuffer() == nullptr || !(master->getBufferLength() >= 1.0f))
    {
        out.markSilent();
        return true;
    }
    ring_ = master->getBuffer();
    length_ = static_cast<int>(master->getBufferLength());
    readPosition_ = master->getSubBlockStartPosition();
    return true;
}

void DelaySlave::render(int frames)
{
    norl::OutputPort& out = output(0);
    if (ring_ == nullptr)
    {
        out.skip(frames);
        return;
    }
    float* to = out.take(frames);
    norl::withReaders(frames, input(1),
                      [&](auto ms)
                      {
                          norl::withDelayFrames(ms, offsetMs_, framesPerMs_, frames,
                                                [&](const auto& delays) {
                                                    norl::readRingBehind(ring_, length_,
                                                                         readPosition_, delays, to,
                                                                         frames);
                                                });
                      });
    readPosition_ =
        norl::wrapIntoRing(readPosition_ + static_cast<float>(frames), static_cast<float>(length_));
}

} // namespace velmora
