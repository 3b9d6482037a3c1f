#pragma once

#include "norl/module/norl_module.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace norl
{

/// A diagnostic sink: records, as a 16-bit mono WAV file "dbgdump<id>.wav"
/// in the current directory, its input scaled by the gain (event 12), a
/// marker at the start of every host block (mode 1) or sub-block (mode 2),
/// or the share of active voice slots (mode 3); event 33 sets the mode, any
/// other value records the input. Rendered in every sub-block although
/// nothing reads it. Dumps of one id in several chains (a voice group's)
/// record into "dbgdump<id>-pre.wav", "-post.wav" or "-voice<n>.wav" each.
///
/// The file is opened in the first configure that can open it (until then
/// configure returns false and nothing is recorded), appended to on the
/// audio thread as the module renders, and completed on destruction with a
/// header that always states 44100 Hz. A reset does not restart it; write errors are
/// ignored. This is the engine's only file access and it blocks: a tool for
/// development, not for a product's patch.
class UGDbgDump final : public Module
{
public:
    UGDbgDump();
    ~UGDbgDump() override;

    void beginBlock() override { marker_ = true; }
    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;

private:
    enum Mode : std::int32_t
    {
        kInput = 0,
        kBlockMarkers = 1,
        kSubBlockMarkers = 2,
        kVoiceShare = 3,
    };

    /// Whether a dump of the same id lives in another chain.
    bool sharesItsId() const noexcept;
    bool open();
    void complete();
    std::int16_t voiceShare() const noexcept;
    template <typename SampleAt> void record(int frames, SampleAt&& sampleAt);

    // The stream's buffer, given to it so that opening allocates nothing of
    // ours; declared first so that it outlives the stream.
    std::array<char, 4096> fileBuffer_{};
    std::ofstream file_;
    /// Modulo 2^32, as the header's sizes are.
    std::uint32_t framesRecorded_ = 0;
    float gain_ = 1.0f;
    std::int32_t mode_ = kInput;
    bool marker_ = true;
};

} // namespace norl
