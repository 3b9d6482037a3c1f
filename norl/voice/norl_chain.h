#pragma once

#include "norl/module/norl_module.h"
#include "norl/norl_event.h"
#include "norl/voice/norl_settled_plan.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace norl
{

class AudioStream;

/// One graph of modules: the pre chain, the post chain or one voice. It owns
/// its modules, keeps their processing order (a topological order of the
/// active modules; cycles are rendered frame by frame) and routes events.
/// Used only on the stream's thread; nothing here allocates after set-up.
class Chain
{
public:
    Chain(std::int32_t id, AudioStream& stream);
    ~Chain();

    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    std::int32_t id() const noexcept { return id_; }

    /// False when the chain is full; the chain then does not own the module.
    bool addModule(std::unique_ptr<Module>& module, std::int32_t moduleId);
    /// The module of that id, or null.
    Module* getModule(std::int32_t moduleId) const noexcept;
    int moduleCount() const noexcept { return static_cast<int>(modules_.size()); }

    bool isActive() const noexcept { return active_; }
    void setActive(bool on);
    std::int32_t getVoiceTag() const noexcept { return voiceTag_; }
    void setVoiceTag(std::int32_t tag) noexcept { voiceTag_ = tag; }

    const std::vector<std::int32_t>& getLinkedChains() const noexcept { return links_; }
    void linkChain(std::int32_t chainId) { links_.push_back(chainId); }

    void dispatchEvent(const Event& event);
    void resetAll();
    void markInputsDirty() noexcept;
    void flagForResort() noexcept;
    bool needsResort() const noexcept { return needsResort_; }

    // Activation pass.
    void clearActivation() noexcept;
    void applyActivation();

    /// Re-sorts when flagged; returns whether the order holds a cycle.
    bool updateProcessingOrder();
    /// Returns whether readers of some module now see another state or other frames.
    bool configureAll();
    void configureAllWithFeedback();
    void process(int frames);

    // A chain whose modules all keep their configuration (Module::keepConfiguration) needs no
    // configure while nothing changes: after a sub-block configured and rendered as above, it
    // notes what rendering alone takes, and the stream may then have it render that way.

    /// After configureAll and process: notes how the chain renders while nothing changes.
    void noteSettledRendering();
    void forgetSettledRendering() noexcept { settled_ = false; }
    bool canRenderSettled() const noexcept { return settled_ && !due_; }
    /// One sub-block with the configuration of the last one.
    void renderSettled(int frames) const { plan_.render(frames); }
    const SettledPlan& settledPlan() const noexcept { return plan_; }
    /// Whether the chain was on when the stream last looked.
    bool wasActive() const noexcept { return wasActive_; }
    void noteActive() noexcept { wasActive_ = active_; }

    /// True unless an active module that ends the voice has not finished.
    bool isVoiceFinished() const noexcept;

    /// The processing order, for tests and diagnostics.
    int orderCount() const noexcept { return orderCount_; }
    Module* orderedModule(int position) const noexcept
    {
        return order_[static_cast<std::size_t>(position)].module;
    }
    bool hasFeedback() const noexcept { return hasFeedback_; }

private:
    struct OrderEntry
    {
        int moduleIndex = 0;
        bool configured = false;
        Module* module = nullptr;
    };

    bool copyOrderFromLinkedChain();
    void sortOrder();
    void clearVisited() noexcept;
    void collectUpstream(Module& module);
    bool findsCycle(const Module& target, Module& at);
    void renderFeedbackGroup(int first, int end, int frames);

    std::int32_t id_;
    AudioStream& stream_;
    int orderCount_ = 0;
    std::array<OrderEntry, kMaxModulesPerChain> order_{};
    bool active_ = false;
    std::int32_t voiceTag_ = 0;
    bool needsResort_ = false;
    bool hasFeedback_ = false;
    std::vector<std::unique_ptr<Module>> modules_;
    std::array<Module*, kMaxModulesPerChain> byId_{};
    std::vector<Module*> visited_;
    std::vector<Module*> upstream_;
    std::vector<int> sortList_;
    std::vector<std::int32_t> links_;

    /// A module has received an event since the settled rendering was noted: the next
    /// sub-block configures.
    bool due_ = true;
    bool settled_ = false;
    bool wasActive_ = false;
    SettledPlan plan_;
};

inline bool Module::configureInOrder()
{
    if (ownChain_ != nullptr && !ownChain_->isActive())
        return true;
    beginConfigure();
    resolveInputs(false);
    return configure();
}

} // namespace norl
