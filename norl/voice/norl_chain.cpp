/*
 * Keeps one chain's modules, decides the order in which they run and renders them.
 * `updateProcessingOrder` fills `order_` with the active modules, sources ahead of readers, and
 * reports whether any sits in a cycle. One of the two configure passes then sets each entry's
 * `configured` flag, which `process` and `noteSettledRendering` read, so they must come after it.
 * Modules in a cycle are rendered together frame by frame, the others a whole sub-block at a time.
 * Events and activation changes only raise flags for the next pass to act on, such as `due_` and
 * `needsResort_`.
 */
#include "norl/voice/norl_chain.h"

#include "norl/voice/norl_audiostream.h"

#include <algorithm>

namespace norl
{

// Reserves the working lists at the module limit. A walk marks a module at most once, so sorting
// during rendering never has to grow them.
Chain::Chain(std::int32_t id, AudioStream& stream) : id_(id), stream_(stream)
{
    modules_.reserve(kMaxModulesPerChain);
    visited_.reserve(kMaxModulesPerChain);
    upstream_.reserve(kMaxModulesPerChain);
    sortList_.reserve(kMaxModulesPerChain);
}

Chain::~Chain() = default;

// Ownership moves only on success: after false, for a null module or a full chain, the caller's
// pointer is untouched. For a repeated id inside the table, the newest module is the one found.
bool Chain::addModule(std::unique_ptr<Module>& module, std::int32_t moduleId)
{
    if (module == nullptr || moduleCount() >= kMaxModulesPerChain)
        return false;
    if (moduleId >= 0 && moduleId < kMaxModulesPerChain)
        byId_[static_cast<std::size_t>(moduleId)] = module.get();
    // Room for the module in the settled plan, so that rendering never allocates.
    plan_.reserve(static_cast<std::size_t>(module->outputCount()),
                  static_cast<std::size_t>(module->inputCount()), 1);
    modules_.push_back(std::move(module));
    return true;
}

Module* Chain::getModule(std::int32_t moduleId) const noexcept
{
    if (moduleId >= 0 && moduleId < kMaxModulesPerChain)
        return byId_[static_cast<std::size_t>(moduleId)];
    // Ids chosen by the stream lie outside the table.
    for (const auto& module : modules_)
        if (module->moduleId() == moduleId)
            return module.get();
    return nullptr;
}

// Setting the current state again does nothing, so a repeated "on" resets no module. Modules are
// reset on the way off, not on the way on.
void Chain::setActive(bool on)
{
    if (on == active_)
        return;
    active_ = on;
    if (!on)
        for (const auto& module : modules_)
        {
            module->reset();
            module->onDeactivate();
        }
    stream_.invalidateInputs();
}

void Chain::dispatchEvent(const Event& event)
{
    switch (event.type)
    {
    case kChainActive:
        setActive(event.getBool());
        break;
    case kClearOutputs:
        if (Module* module = getModule(event.moduleId))
            module->clearOutputs();
        break;
    default:
        if (Module* module = getModule(event.moduleId))
            module->handleEvent(event);
        break;
    }
    // Set for every event, even one whose module id was not found.
    due_ = true;
}

void Chain::resetAll()
{
    for (const auto& module : modules_)
        module->reset();
    stream_.unsettle();
}

void Chain::markInputsDirty() noexcept
{
    for (const auto& module : modules_)
        module->markInputsDirty();
}

// Both flags are needed: the chain's own says which order is stale, the stream's that there is
// anything to sort at all.
void Chain::flagForResort() noexcept
{
    needsResort_ = true;
    stream_.noteOrdersDue();
}

// Only a module that was active causes a re-sort, as inactive ones are not in the order.
void Chain::clearActivation() noexcept
{
    for (const auto& module : modules_)
        if (module->active_)
        {
            module->active_ = false;
            flagForResort();
        }
}

void Chain::applyActivation()
{
    for (const auto& module : modules_)
        module->applyActivation();
}

// An inactive chain waits for a first sub-block to be sorted. Until then its flag stays set and
// the previous cycle answer is returned.
bool Chain::updateProcessingOrder()
{
    if (!needsResort_ || (!active_ && !stream_.isFirstSubBlock()))
        return hasFeedback_;
    if (!copyOrderFromLinkedChain())
        sortOrder();
    hasFeedback_ = std::any_of(order_.begin(), order_.begin() + orderCount_,
                               [](const OrderEntry& e) { return e.module->inFeedback_; });
    return hasFeedback_;
}

// Takes over the order of a linked chain that is already sorted, sparing the graph walks.
// Positions are copied as indices into `modules_`, so linked chains must hold matching modules,
// added in the same sequence; only the count is compared here.
bool Chain::copyOrderFromLinkedChain()
{
    for (const std::int32_t linkedId : links_)
    {
        const Chain* linked = stream_.getChain(linkedId);
        if (linked == nullptr || linked == this || linked->needsResort_ ||
            linked->moduleCount() != moduleCount())
            continue;
        orderCount_ = linked->orderCount_;
        for (int position = 0; position < orderCount_; ++position)
        {
            const auto at = static_cast<std::size_t>(position);
            const int index = linked->order_[at].moduleIndex;
            Module& module = *modules_[static_cast<std::size_t>(index)];
            order_[at] = {index, false, &module};
            module.orderIndex_ = position;
            module.inFeedback_ = linked->modules_[static_cast<std::size_t>(index)]->inFeedback_;
            module.markInputsDirty();
        }
        needsResort_ = false;
        return true;
    }
    return false;
}

// Insertion sort: each active module goes right behind the last listed module it depends on, or to
// the front if there is none. Example: module 0 reads 2 and 2 reads 1. The list grows from [0] to
// [1, 0], then 2 lands behind 1, giving [1, 2, 0].
void Chain::sortOrder()
{
    sortList_.clear();
    for (int index = 0; index < moduleCount(); ++index)
    {
        Module& module = *modules_[static_cast<std::size_t>(index)];
        if (!module.active_)
            continue;
        module.markInputsDirty();
        clearVisited();
        module.inFeedback_ = findsCycle(module, module);
        if (sortList_.empty())
        {
            sortList_.push_back(index);
            continue;
        }
        // The cycle search left its marks behind; with them in place the upstream walk would skip
        // those sources.
        clearVisited();
        upstream_.clear();
        collectUpstream(module);
        auto insertAt = sortList_.begin();
        for (auto it = sortList_.begin(); it != sortList_.end(); ++it)
        {
            Module* listed = modules_[static_cast<std::size_t>(*it)].get();
            if (std::find(upstream_.begin(), upstream_.end(), listed) != upstream_.end())
                insertAt = it + 1;
        }
        sortList_.insert(insertAt, index);
    }
    orderCount_ = static_cast<int>(sortList_.size());
    for (int position = 0; position < orderCount_; ++position)
    {
        const auto at = static_cast<std::size_t>(position);
        const int index = sortList_[at];
        Module& module = *modules_[static_cast<std::size_t>(index)];
        order_[at] = {index, false, &module};
        module.orderIndex_ = position;
    }
    needsResort_ = false;
}

// Undoes exactly the marks of the last walk, which is why whoever sets `visited_` on a module must
// also list it here.
void Chain::clearVisited() noexcept
{
    for (Module* module : visited_)
        module->visited_ = false;
    visited_.clear();
}

// Gathers direct and indirect sources within this chain, also through inactive modules. In a cycle
// the starting module collects itself, which has no effect because it is not in the sort list yet.
void Chain::collectUpstream(Module& module)
{
    for (const InputPort& in : module.inputs_)
    {
        if (in.source_.chain != id_)
            continue;
        Module* source = getModule(in.source_.module);
        if (source == nullptr || source->visited_)
            continue;
        source->visited_ = true;
        visited_.push_back(source);
        upstream_.push_back(source);
        collectUpstream(*source);
    }
}

// Depth-first search for a path from `at` back to `target`; a module reading itself counts. Marks
// stop it circling in a loop that excludes the target: if A reads B while B and C read each other,
// the answer is false for A, true for B and C.
bool Chain::findsCycle(const Module& target, Module& at)
{
    at.visited_ = true;
    visited_.push_back(&at);
    for (const InputPort& in : at.inputs_)
    {
        if (in.source_.chain != id_)
            continue;
        if (in.source_.module == target.moduleId_)
            return true;
        Module* source = getModule(in.source_.module);
        if (source != nullptr && !source->visited_ && findsCycle(target, *source))
            return true;
    }
    return false;
}

// Goes in processing order, so sources are configured before their readers. Every module is
// visited, even once one has moved.
bool Chain::configureAll()
{
    bool moved = false;
    for (int position = 0; position < orderCount_; ++position)
    {
        OrderEntry& entry = order_[static_cast<std::size_t>(position)];
        entry.configured = entry.module->configureInOrder();
        moved |= entry.module->outputsMoved();
    }
    return moved;
}

// All outputs are rewound before any module configures, because in a cycle a module may read one
// that comes later in the order.
void Chain::configureAllWithFeedback()
{
    for (int position = 0; position < orderCount_; ++position)
        order_[static_cast<std::size_t>(position)].module->rewindOutputs();
    for (int position = 0; position < orderCount_; ++position)
    {
        OrderEntry& entry = order_[static_cast<std::size_t>(position)];
        entry.configured = entry.module->configureForFeedback();
    }
}

void Chain::process(int frames)
{
    int position = 0;
    while (position < orderCount_)
    {
        const OrderEntry& entry = order_[static_cast<std::size_t>(position)];
        Module& module = *entry.module;
        if (!module.inFeedback_ || !entry.configured)
        {
            if (!entry.configured)
                module.skipOutputs();
            else if (!module.passesThrough_)
                module.render(frames);
            ++position;
            continue;
        }
        // The group takes in the configured cycle members that follow directly. With B and C in a
        // cycle in the order A, B, C, D, A renders alone, then positions 1 to 2 together, then D.
        // An unconfigured module ends the group.
        int end = position + 1;
        while (end < orderCount_ && order_[static_cast<std::size_t>(end)].configured &&
               order_[static_cast<std::size_t>(end)].module->inFeedback_)
            ++end;
        renderFeedbackGroup(position, end, frames);
        position = end;
    }
}

void Chain::renderFeedbackGroup(int first, int end, int frames)
{
    auto each = [&](auto&& action)
    {
        for (int position = first; position < end; ++position)
            action(*order_[static_cast<std::size_t>(position)].module);
    };
    // Inside a cycle readers see the frames themselves, one behind: a silent
    // output, which is never written, must read as zeros, not as old frames.
    each([frames](Module& m) { m.zeroSilentOutputs(frames); });
    if (frames > 0)
    {
        each([](Module& m) { m.renderOneFrame(); });
        // Delayed inputs are repointed once, after every module has rendered frame 0 and before
        // any renders frame 1; hence the loop starts at 1.
        each([](Module& m) { m.repointDelayedInputs(); });
        for (int frame = 1; frame < frames; ++frame)
            each([](Module& m) { m.renderOneFrame(); });
    }
    each([](Module& m) { m.captureLastFrames(); });
}

// Records what later sub-blocks must repeat while nothing changes. One module in a cycle, or one
// that does not keep its configuration, empties the plan and leaves the chain unsettled.
void Chain::noteSettledRendering()
{
    due_ = false;
    settled_ = false;
    plan_.clear();
    for (int position = 0; position < orderCount_; ++position)
    {
        const OrderEntry& entry = order_[static_cast<std::size_t>(position)];
        Module& module = *entry.module;
        if (!module.keepsConfiguration_ || module.inFeedback_)
        {
            plan_.clear();
            return;
        }
        // A module that did not configure is not rendered; one that passes its input
        // through has nothing to render.
        if (!entry.configured || module.passesThrough_)
            continue;
        if (!module.keepsOutputs_)
        {
            plan_.addRender(&module);
            if (module.rendersWholeSubBlocks_)
                continue;
            for (OutputPort& out : module.outputs_)
                plan_.addOutput(&out.cursor_, out.buffer_);
            // Constant and silent inputs never move.
            for (InputPort& in : module.inputs_)
                if (!in.isConstant())
                    plan_.addInput(&in.cursor_, in.start_);
            continue;
        }
        // These modules are not rendered again, so the plan keeps the value in the first frame of
        // each constant, non-silent output.
        for (const OutputPort& out : module.outputs_)
            if (!out.isSilent() && out.isConstant() && out.buffer_ != nullptr)
                plan_.addHeldFrame(out.buffer_, out.buffer_[0]);
    }
    settled_ = true;
}

// Only active modules with `voiceFinishes_` can hold the voice; a chain without one counts as
// finished at once.
bool Chain::isVoiceFinished() const noexcept
{
    return std::none_of(modules_.begin(), modules_.end(),
                        [](const auto& m)
                        { return m->voiceFinishes_ && m->active_ && !m->finished_; });
}

} // namespace norl
