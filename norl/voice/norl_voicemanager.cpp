/*
 * Keeps the state of the voice slots, while derived classes choose which voices to allocate or
 * find.
 */
#include "norl/voice/norl_voicemanager.h"

#include <algorithm>

namespace norl
{

VoiceManager::VoiceManager(int voiceCount)
    : voiceCount_(std::max(0, voiceCount)), polyphony_(voiceCount_),
      slots_(static_cast<std::size_t>(voiceCount_))
{
}

void VoiceManager::markReleasing(int voice) noexcept
{
    if (!isVoice(voice))
        return;
    slot(voice).state = SlotState::releasing;
    // The stamp grows with each call, so a lower one means an earlier release; marking a voice
    // again restamps it.
    slot(voice).orderStamp = releaseStamp_++;
}

void VoiceManager::freeVoice(int voice) noexcept
{
    if (isVoice(voice))
        slot(voice) = Slot{};
}

bool VoiceManager::isVoiceActive(int voice) const noexcept
{
    return isVoice(voice) && slot(voice).state != SlotState::free;
}

int VoiceManager::countActiveVoices() const noexcept
{
    return static_cast<int>(std::count_if(
        slots_.begin(), slots_.end(), [](const Slot& s) { return s.state != SlotState::free; }));
}

void VoiceManager::limitVoices(int limit) noexcept
{
    // With limit 4, a releasing slot whose identifier3 is 5 loses its three identifiers but keeps
    // key, stamp and state, so it still counts as active.
    for (Slot& s : slots_)
        if (s.identifier3 >= limit && s.state != SlotState::active)
        {
            s.identifier1 = -1;
            s.identifier2 = -1;
            s.identifier3 = -1;
        }
}

} // namespace norl
