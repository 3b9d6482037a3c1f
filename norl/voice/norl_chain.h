#pragma once

#include "norl/module/norl_module.h"
#include "norl/norl_event.h"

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
    void flagForResort() noexcept { needsResort_ = true; }
    bool needsResort() const noexcept { return needsResort_; }

    // Activation pass.
    void clearActivation() noexcept;
    void applyActivation();

    /// Re-sorts when flagged; returns whether the order holds a cycle.
    bool updateProcessingOrder();
    void configureAll();
    void configureAllWithFeedback();
    void process(int frames);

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
};

inline bool Module::configureInOrder()
{
    if (ownChain_ != nullptr && !ownChain_->isActive())
        return true;
    rewindOutputs();
    resolveInputs(false);
    return configure();
}

} // namespace norl
