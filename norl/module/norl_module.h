#pragma once

#include "norl/module/norl_ports.h"
#include "norl/norl_event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace norl
{

class AudioStream;
class Chain;

/// The abstract unit generator. A chain owns its modules and drives them:
/// once per sub-block every active module is configured (it reads its input
/// states, marks its outputs and picks its routine) and then rendered.
/// Everything here runs on the thread that renders, or during set-up.
class Module
{
public:
    Module(int inputCount, int outputCount);
    virtual ~Module();

    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    /// Takes the buffers, resolves the chains and binds the ports. Set-up only.
    bool init(AudioStream& stream, std::int32_t chainId, std::int32_t moduleId);

    // Hooks, in the order a module meets them.
    virtual void bindPorts() {}
    virtual void beginBlock() {}
    /// Once per sub-block; false means "do not render this sub-block".
    virtual bool configure() = 0;
    virtual void render(int frames) = 0;
    /// Inside a feedback group the chain renders frame by frame.
    virtual void renderOneFrame() { render(1); }
    virtual void setSampleRate(float) {}
    virtual void handleEvent(const Event&) {}
    virtual void receiveData(const void*) {}
    /// The module's value record, polled by the user interface; null for most.
    virtual void* getValue() { return nullptr; }
    virtual void reset() {}
    virtual void onDeactivate() {}

    std::int32_t chainId() const noexcept { return chainId_; }
    std::int32_t moduleId() const noexcept { return moduleId_; }
    int inputCount() const noexcept { return static_cast<int>(inputs_.size()); }
    int outputCount() const noexcept { return static_cast<int>(outputs_.size()); }

    bool wantsBeginBlock() const noexcept { return beginBlock_; }
    bool wantsSampleRate() const noexcept { return sampleRateDependent_; }
    bool isAlwaysActive() const noexcept { return alwaysActive_; }
    bool isActive() const noexcept { return active_; }
    bool isInFeedback() const noexcept { return inFeedback_; }
    bool finishesVoice() const noexcept { return voiceFinishes_; }
    bool isFinished() const noexcept { return finished_; }
    int orderIndex() const noexcept { return orderIndex_; }

    InputPort& input(int index) noexcept { return inputs_[static_cast<std::size_t>(index)]; }
    OutputPort& output(int index) noexcept { return outputs_[static_cast<std::size_t>(index)]; }
    const InputPort& input(int index) const noexcept
    {
        return inputs_[static_cast<std::size_t>(index)];
    }
    const OutputPort& output(int index) const noexcept
    {
        return outputs_[static_cast<std::size_t>(index)];
    }

    /// Connection bookkeeping; the stream marks the inputs for re-resolving.
    void setSource(int index, SignalSource source) noexcept;
    SignalSource getSource(int index) const noexcept;

protected:
    void setBeginBlockFlag() noexcept { beginBlock_ = true; }
    void setSampleRateFlag() noexcept { sampleRateDependent_ = true; }
    void setAlwaysActiveFlag() noexcept { alwaysActive_ = true; }
    /// render() always renders a whole sub-block from its start, and takes its ports from
    /// their starts (takeFromStart, writeFromStart, fromStart), since renderOneFrame does the
    /// frame-by-frame rendering: the engine then need not set the cursors back for it.
    void setRendersWholeSubBlocks() noexcept { rendersWholeSubBlocks_ = true; }
    void setVoiceFinishes(bool on) noexcept { voiceFinishes_ = on; }
    void setFinished(bool on) noexcept { finished_ = on; }
    /// Used by modules that are active from creation on.
    void setActiveFlag() noexcept { active_ = true; }

    AudioStream& stream() const noexcept { return *stream_; }
    Chain* ownChain() const noexcept { return ownChain_; }

    // What configure may tell the engine, so that a patch that is not changing costs little
    // per sub-block. Each holds for the configure that says it, until the next one.

    /// What this configure chose (the outputs' marks and the routine) stays right until an
    /// event reaches the module, it is reset or (de)activated, the sample rate, the tuner or
    /// its module data change, its connections or the states of its inputs change; and it did
    /// nothing else. Until then the engine may leave configure out and only render.
    void keepConfiguration() noexcept { keepsConfiguration_ = true; }
    /// With keepConfiguration: rendering again in this configuration would leave the outputs
    /// as they are (silent, or constant at the values written) and change nothing in the
    /// module, so the engine may leave the render out as well while the configuration stands.
    void keepOutputs() noexcept { keepsOutputs_ = true; }
    /// Output 0 is input `index` unchanged in this sub-block: readers read that input's frames
    /// and the module is not rendered. Output 0 keeps the marks configure gives it. Only a
    /// varying or unmarked input is passed (a constant one holds one frame), and none while
    /// the stream renders a cycle; the answer is then false and the module renders as usual.
    bool passThrough(int index) noexcept;

private:
    friend class Chain;
    friend class AudioStream;

    // Engine side.
    void rewindOutputs() noexcept
    {
        for (OutputPort& out : outputs_)
            out.rewind();
    }
    void clearOutputs() noexcept;
    void skipOutputs() noexcept;
    void captureLastFrames() noexcept;
    void zeroSilentOutputs(int frames) noexcept;
    void markInputsDirty() noexcept;
    /// Once per sub-block: each input takes the state and frames of its
    /// source's output; the sources are looked up only after a graph change.
    void resolveInputs(bool delayedAllowed) noexcept
    {
        if (inputsDirty_) [[unlikely]]
            resolveSources(delayedAllowed);
        for (InputPort& in : inputs_)
        {
            const OutputPort& from = *in.from_;
            if (in.delayed_) [[unlikely]]
                fetchDelayed(in);
            else
            {
                in.state_ = from.state_;
                in.cursor_ = (from.state_ & kSilentState) != 0 ? silentFrames_ : from.frames_;
            }
            in.start_ = in.cursor_;
        }
    }
    /// Before configure: remembers what readers saw, rewinds the outputs and forgets what the
    /// last configure said.
    void beginConfigure() noexcept
    {
        for (OutputPort& out : outputs_)
        {
            out.shownState_ = out.state_;
            out.shownFrames_ = out.frames_;
            out.rewind();
        }
        keepsConfiguration_ = keepsOutputs_ = passesThrough_ = false;
    }
    /// After configure: whether readers now see another state or other frames on an output.
    bool outputsMoved() const noexcept
    {
        bool moved = false;
        for (const OutputPort& out : outputs_)
            moved |= out.state_ != out.shownState_ || out.frames_ != out.shownFrames_;
        return moved;
    }

    void resolveSources(bool delayedAllowed) noexcept;
    static void fetchDelayed(InputPort& in) noexcept;
    void repointDelayedInputs() noexcept;
    /// Inline in norl_chain.h, beside the chain loop that calls it.
    bool configureInOrder();
    bool configureForFeedback();
    void activateUpstream();
    void applyActivation();

    std::int32_t chainId_ = 0;
    std::int32_t moduleId_ = 0;
    bool beginBlock_ = false;
    bool sampleRateDependent_ = false;
    bool alwaysActive_ = false;
    bool rendersWholeSubBlocks_ = false;
    AudioStream* stream_ = nullptr;
    /// The stream's silent buffer: what a silent input reads.
    const float* silentFrames_ = nullptr;
    std::vector<OutputPort> outputs_;
    std::vector<InputPort> inputs_;
    bool inputsDirty_ = true;
    bool keepsConfiguration_ = false;
    bool keepsOutputs_ = false;
    bool passesThrough_ = false;
    bool active_ = false;
    bool previousActive_ = false;
    bool voiceFinishes_ = false;
    bool finished_ = false;
    bool inFeedback_ = false;
    int orderIndex_ = 0;
    bool visited_ = false;
    Chain* ownChain_ = nullptr;
};

using ModuleFactory = std::function<std::unique_ptr<Module>()>;

/// The factory of a module type that needs no arguments.
template <typename T> ModuleFactory factoryOf()
{
    return [] { return std::make_unique<T>(); };
}

/// Registers the 36 built-in module types; the stream calls it once.
void registerBuiltInModules(const std::function<void(int, ModuleFactory)>& add);

} // namespace norl
