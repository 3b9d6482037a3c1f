#pragma once

#include "norl/voice/norl_audiostream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace norl::test
{

/// How a test signal presents itself to its reader in every sub-block.
enum class Mark
{
    silent,
    constant,
    varying,
    unmarked
};

/// A module under test on a real stream, fed by test sources and read
/// through the host outputs, so that it is driven exactly as in a patch:
/// configured and rendered per sub-block, events applied at their frames.
class ModuleHarness
{
public:
    struct Options
    {
        float sampleRate = 48000.0f;
        /// Places the module (and its sources) in voice chain 0, read by the
        /// post chain, for modules that talk to their voice.
        bool inVoiceChain = false;
        int voices = 1;
    };

    static constexpr std::int32_t kModuleId = 100;
    static constexpr int kSourceType = 60001;
    static constexpr int kTapType = 60002;

    explicit ModuleHarness(int typeId);
    ModuleHarness(int typeId, Options options);
    ~ModuleHarness();

    /// Feeds input `index` with these frames from now on (the last one
    /// repeats); a constant signal shows its current frame as frame 0.
    ModuleHarness& feed(int index, std::vector<float> frames, Mark mark = Mark::varying);
    ModuleHarness& feedConstant(int index, float value)
    {
        return feed(index, {value}, Mark::constant);
    }

    /// Queues an event for the module at frame `time` of the next render.
    ModuleHarness& send(Event event, int time = 0);

    /// Renders `frames` host frames in host blocks of `block` frames and
    /// returns what the host receives on each output.
    std::vector<std::vector<float>> render(int frames, int block = 0);
    /// Output 0 only.
    std::vector<float> render0(int frames, int block = 0) { return render(frames, block)[0]; }

    Module& module() const;
    AudioStream& stream() const { return *stream_; }
    std::int32_t chain() const { return chain_; }

    struct Signal;

private:
    std::unique_ptr<AudioStream> stream_;
    std::int32_t chain_;
    int outputs_ = 0;
    std::vector<std::unique_ptr<Signal>> signals_;
    std::vector<Event> events_;
};

/// The largest absolute difference between two runs of frames.
float maxDifference(const std::vector<float>& a, const std::vector<float>& b);

} // namespace norl::test
