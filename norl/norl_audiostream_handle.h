#pragma once

#include "norl/module/norl_module.h"
#include "norl/norl_event.h"
#include "norl/voice/norl_voicemanager.h"

#include <memory>
#include <span>
#include <string_view>

namespace norl
{

class AudioStream;

/// The engine's public object: patch building, block processing, transport
/// and statistics. Copies share one stream. Not thread-safe: set-up and
/// preparation run before or between audio callbacks; getCpuLoad and
/// getModuleValue may be polled from another thread without a lock.
class AudioStreamHandle
{
public:
    AudioStreamHandle();

    static std::string_view getVersion() noexcept { return "1.10.3"; }

    void registerModuleType(int typeId, ModuleFactory factory);
    void setVoiceManager(std::shared_ptr<VoiceManager> manager);
    void linkChains(int leader, int follower);
    void keepOutputPrivate(int moduleId, int outputIndex);
    int addModule(int typeId, int chainId, int moduleId);
    void connect(int sourceChain, int sourceModule, int sourceOutput, int destinationChain,
                 int destinationModule, int destinationInput);
    bool setInputChannelCount(int count);
    bool setOutputChannelCount(int count);
    void mapInput(int channel, int moduleId, int outputIndex);
    void mapOutput(int channel, int moduleId, int outputIndex);
    void sendData(int chainId, int moduleId, const void* data);
    Module* getModule(int chainId, int moduleId) const;
    void start();

    void setSampleRate(float rate);
    void setInputChannelEnabled(int channel, bool enabled);
    void setOutputChannelEnabled(int channel, bool enabled);
    void requestReset();

    void setTempo(float bpm);
    void setPlaying(bool playing, bool recording);
    void setTimeSignature(int numerator, int denominator);
    void setLoop(bool looping, double start, double end);
    void setPpqPosition(double position);
    /// Renders one host block; see AudioStream::process.
    void process(const float* const* inputs, float* const* outputs, int frames,
                 std::span<const Event> events, bool accumulate);

    int getActiveVoiceCount() const;
    float getCpuLoad() const;
    void* getModuleValue(int chainId, int moduleId) const;

    /// The stream itself, for modules of the product that need it.
    AudioStream& stream() const noexcept { return *stream_; }

private:
    std::shared_ptr<AudioStream> stream_;
};

} // namespace norl
