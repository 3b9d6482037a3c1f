#pragma once

#include <cstdint>
#include <vector>

namespace norl
{

/// One voice slot per voice chain; the stream's interface for allocating and
/// finding voices. Shared between its creator and the stream.
class VoiceManager
{
public:
    static constexpr int kMaxVoicesPerCall = 5;

    struct Allocation
    {
        std::int32_t chain;
        std::int32_t voiceTag;
    };

    enum class SlotState : std::int32_t
    {
        free = 0,
        active = 1,
        releasing = 2
    };

    struct Slot
    {
        std::int32_t key = -1;
        std::int32_t orderStamp = -1;
        std::int32_t identifier1 = -1;
        std::int32_t identifier2 = -1;
        std::int32_t identifier3 = -1; ///< compared with the voice limit
        SlotState state = SlotState::free;
    };

    explicit VoiceManager(int voiceCount);
    virtual ~VoiceManager() = default;

    /// Writes at most min(maximum, 5) pairs and returns how many.
    virtual int allocateVoices(std::int32_t value, std::int32_t key, int maximum,
                               Allocation* result) = 0;
    /// Writes at most 5 chain ids and returns how many.
    virtual int findVoices(std::int32_t key, std::int32_t* result) = 0;

    int getVoiceCount() const noexcept { return voiceCount_; }
    int getPolyphony() const noexcept { return polyphony_; }
    void setPolyphony(int polyphony) noexcept { polyphony_ = polyphony; }

    void markReleasing(int voice) noexcept;
    void freeVoice(int voice) noexcept;
    bool isVoiceActive(int voice) const noexcept;
    int countActiveVoices() const noexcept;
    void limitVoices(int limit) noexcept;

    const Slot& slot(int voice) const noexcept { return slots_[static_cast<std::size_t>(voice)]; }

protected:
    Slot& slot(int voice) noexcept { return slots_[static_cast<std::size_t>(voice)]; }
    bool isVoice(int voice) const noexcept { return voice >= 0 && voice < voiceCount_; }

private:
    int voiceCount_;
    int polyphony_;
    std::vector<Slot> slots_;
    std::int32_t releaseStamp_ = 1;
};

/// Allocates nothing: the product switches its voice chains itself.
class VoiceManager_Unmanaged final : public VoiceManager
{
public:
    explicit VoiceManager_Unmanaged(int voiceCount) : VoiceManager(voiceCount) {}

    int allocateVoices(std::int32_t, std::int32_t, int, Allocation*) override { return 0; }
    int findVoices(std::int32_t, std::int32_t*) override { return 0; }
};

} // namespace norl
