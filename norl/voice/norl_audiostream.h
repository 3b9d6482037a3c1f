#pragma once

#include "norl/module/norl_module.h"
#include "norl/norl_event.h"
#include "norl/voice/norl_chain.h"
#include "norl/voice/norl_cpuload.h"
#include "norl/voice/norl_settled_plan.h"
#include "norl/voice/norl_tuner.h"
#include "norl/voice/norl_voicemanager.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace norl
{

/// What the host's transport said at the start of the block.
struct TransportState
{
    std::int32_t numerator = 4;
    std::int32_t denominator = 4;
    float tempo = 120.0f;  ///< beats per minute
    double position = 0.0; ///< quarter notes
    double loopStart = 0.0;
    double loopEnd = 4.0;
    bool playing = false;
    bool recording = false;
    bool looping = false;
};

/// The root of the engine: chains, module registry, buffer pool, host channel
/// maps, transport, tuner, CPU meter and pending events. Not thread-safe: the
/// caller serialises set-up and rendering; see AudioStreamHandle.
class AudioStream
{
public:
    AudioStream();
    ~AudioStream();

    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Patch building (set-up).
    void registerModuleType(int typeId, ModuleFactory factory);
    std::unique_ptr<Module> createModule(int typeId) const;
    void setVoiceManager(std::shared_ptr<VoiceManager> manager);
    void linkChains(std::int32_t leader, std::int32_t follower);
    void keepOutputPrivate(std::int32_t moduleId, std::int32_t outputIndex);
    /// Returns the module id; -1 asks for a fresh id (from 20001 on).
    std::int32_t addModule(int typeId, std::int32_t chainId, std::int32_t moduleId);
    void connect(std::int32_t sourceChain, std::int32_t sourceModule, std::int32_t sourceOutput,
                 std::int32_t destinationChain, std::int32_t destinationModule,
                 std::int32_t destinationInput);
    void sendData(std::int32_t chainId, std::int32_t moduleId, const void* data);
    Module* getModule(std::int32_t chainId, std::int32_t moduleId) const noexcept;
    void* getModuleValue(std::int32_t chainId, std::int32_t moduleId) const noexcept;

    // Host channel maps.
    bool setInputChannelCount(int count);
    bool setOutputChannelCount(int count);
    void mapInput(int channel, std::int32_t moduleId, std::int32_t outputIndex) noexcept;
    void mapOutput(int channel, std::int32_t moduleId, std::int32_t outputIndex) noexcept;
    void setInputChannelEnabled(int channel, bool enabled) noexcept;
    void setOutputChannelEnabled(int channel, bool enabled) noexcept;

    // Rendering and control.
    void start() noexcept { started_ = true; }
    void requestReset() noexcept { resetRequested_ = true; }
    void setSampleRate(float rate);
    /// Renders one host block. Events may come in any order; those beyond
    /// the block are carried over. With `accumulate` the outputs are added to.
    void process(const float* const* inputs, float* const* outputs, int frames,
                 std::span<const Event> events, bool accumulate);

    /// A tempo that is not above 0, or not finite, is taken as 120.
    void setTempo(float bpm) noexcept
    {
        transport_.tempo = bpm > 0.0f && std::isfinite(bpm) ? bpm : 120.0f;
    }
    void setTimeSignature(std::int32_t numerator, std::int32_t denominator) noexcept
    {
        transport_.numerator = numerator;
        transport_.denominator = denominator;
    }
    void setPpqPosition(double position) noexcept { transport_.position = position; }
    void setLoop(bool looping, double start, double end) noexcept
    {
        transport_.looping = looping;
        transport_.loopStart = start;
        transport_.loopEnd = end;
    }
    void setPlaying(bool playing, bool recording) noexcept
    {
        transport_.playing = playing;
        transport_.recording = recording;
    }

    /// The voices active or releasing when the last block ended, 0 without a voice manager. Any
    /// thread: the stream publishes it once per block.
    int getActiveVoiceCount() const noexcept
    {
        return activeVoices_.load(std::memory_order_relaxed);
    }
    float getCpuLoad() const noexcept { return cpuLoad_.mean(); }

    // Services for modules and chains.
    float getSampleRate() const noexcept { return sampleRate_; }
    int getControlPeriod() const noexcept { return controlPeriod_; }
    int getSubBlockLength() const noexcept { return subBlockLength_; }
    const float* getSilentBuffer() const noexcept { return silent_.frames; }
    /// An output that is silent in every sub-block, over the silent buffer:
    /// what an input without a source reads.
    OutputPort* getSilentPort() noexcept { return &silentPort_; }
    const Tuner* getTuner() const noexcept { return tuner_; }
    const TransportState* getTransportState() const noexcept { return &transport_; }
    bool isFirstSubBlock() const noexcept { return firstSubBlock_; }
    /// A chain by id (-2 pre, -1 post, 0.. voices); null when there is none.
    Chain* getChain(std::int32_t id) const noexcept;
    int voiceChainCount() const noexcept { return static_cast<int>(voices_.size()); }
    float* acquireBuffer(std::int32_t moduleId, std::int32_t outputIndex);
    /// Returns one instance's buffer, as `acquireBuffer` lent it for the pair.
    void releaseBuffer(std::int32_t moduleId, std::int32_t outputIndex,
                       const float* buffer) noexcept;
    /// The signal buffers lent out, for tests and diagnostics.
    std::size_t bufferCount() const noexcept { return pool_.size(); }
    /// Every module of every chain looks its sources up again before it next renders: called
    /// whenever a chain is switched on or off, since a reader in any chain may read it.
    void invalidateInputs() noexcept;
    void markVoiceReleasing(std::int32_t chainId) noexcept;
    void releaseVoiceIfFinished(std::int32_t chainId);
    const std::shared_ptr<VoiceManager>& getVoiceManager() const noexcept { return voiceManager_; }
    void markGraphDirty() noexcept { graphDirty_ = true; }
    /// Something may have changed how modules configure: every chain configures again in the
    /// next sub-block (see Chain::renderSettled).
    void unsettle() noexcept { unsettled_ = true; }
    /// True while the sub-block being rendered renders a cycle somewhere.
    bool rendersCycles() const noexcept { return cycles_; }
    /// Some chain is flagged for re-sorting.
    void noteOrdersDue() noexcept { ordersDue_ = true; }
    /// Moves on whenever a chain or a module is added or destroyed: a chain or
    /// module pointer looked up at one value stays valid while it holds.
    std::uint32_t structureVersion() const noexcept { return structureVersion_; }

private:
    struct ChannelMapEntry
    {
        std::int32_t moduleId = 0;
        std::int32_t outputIndex = 0;
        bool enabled = false;
    };

    struct ModuleEntry
    {
        std::int32_t chainId;
        std::int32_t moduleId;
        Module* module;
    };

    struct PoolEntry
    {
        std::int32_t moduleId;
        std::int32_t outputIndex;
        std::unique_ptr<SignalBuffer> buffer;
        int references;
    };

    struct PrivateOutput
    {
        std::int32_t moduleId;
        std::int32_t outputIndex;
    };

    void addModuleToChain(int typeId, std::int32_t chainId, std::int32_t moduleId);
    void dispatchEvent(const Event& event);
    /// Stores the voice manager's count of voices in use for other threads to read.
    void publishActiveVoices() noexcept;
    void dispatchReconnect(const Event& event);
    void connectInChain(SignalSource source, std::int32_t destinationChain,
                        std::int32_t destinationModule, std::int32_t destinationInput);
    Module* findSource(const SignalSource& source) const noexcept;
    template <typename Visit> void forEachVoiceInRange(const Event& event, Visit&& visit);
    template <typename Visit> void forEachChain(Visit&& visit);
    void activateGraph();
    void renderChains(int frames);
    void gatherSettledPlans();
    void copyHostInputs(const float* const* inputs, int position, int frames);
    void writeHostOutputs(float* const* outputs, int position, int frames, bool accumulate);
    void sortPending();
    void mergeSort(std::size_t begin, std::size_t end);
    void trimPending(int frames, std::size_t applied);

    // The pool is declared first so that it outlives every module that
    // returns a buffer to it.
    std::vector<PoolEntry> pool_;
    std::vector<PrivateOutput> privateOutputs_;
    SignalBuffer silent_;
    OutputPort silentPort_;

    std::shared_ptr<VoiceManager> voiceManager_;
    std::unique_ptr<Chain> pre_;
    std::unique_ptr<Chain> post_;
    std::vector<std::unique_ptr<Chain>> voices_;
    std::map<int, ModuleFactory> registry_;

    std::vector<ChannelMapEntry> inputMap_;
    std::vector<ChannelMapEntry> outputMap_;

    // Tuners live as long as the stream: modules keep the pointer.
    Tuner_Standard standardTuner_;
    Tuner_Standard_C5 octaveUpTuner_;
    const Tuner* tuner_ = &standardTuner_;

    bool started_ = false;
    float sampleRate_ = 0.0f;
    TransportState transport_;
    int controlPeriod_ = 0;
    CpuLoadMeter cpuLoad_;
    std::atomic<int> activeVoices_{0};
    bool firstSubBlock_ = true;
    bool resetRequested_ = false;
    std::vector<ModuleEntry> beginBlockList_;
    std::vector<ModuleEntry> sampleRateList_;
    std::vector<ModuleEntry> alwaysActiveList_;
    bool graphDirty_ = false;
    bool cycles_ = false;
    /// Some chain may need re-sorting; while none does, the orders and cycles_ stand.
    bool ordersDue_ = true;
    /// Set by whatever may change a configuration; cleared after each sub-block.
    bool unsettled_ = true;
    /// Some reader saw another state or other frames in the last sub-block, or it was
    /// unsettled: readers in chains rendered before their sources must look again.
    bool movedLastSubBlock_ = true;
    /// An event has reached a chain since the chains last rendered.
    bool chainEvents_ = false;
    /// Every active chain's settled plan, one after the other, while all of them have one.
    SettledPlan settled_;
    bool settledReady_ = false;
    std::uint32_t structureVersion_ = 0;
    int voiceLimit_ = 1;
    int subBlockLength_ = 0;
    std::int32_t moduleIdCounter_ = 20000;
    std::vector<Event> pending_;
    std::vector<Event> scratch_;
};

} // namespace norl
