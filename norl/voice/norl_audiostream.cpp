/*
 * Renders a host block for a graph of modules held in a pre chain, numbered voice chains and a
 * post chain. process queues the events, cuts the block into sub-blocks at event times and, for
 * each one, applies due events, refreshes the active graph, copies host inputs, renders the chains
 * and writes host outputs. Set-up and event calls talk to rendering through flags: graphDirty_
 * asks for activateGraph, ordersDue_ for new processing orders, and unsettled_ keeps chains from
 * reusing their settled rendering. The voice manager must be set before voice chains are linked,
 * filled or connected, since setting it replaces them.
 */
#include "norl/voice/norl_audiostream.h"

#include <algorithm>
#include <cmath>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace norl
{

AudioStream::AudioStream()
    : pre_(std::make_unique<Chain>(kPreChain, *this)),
      post_(std::make_unique<Chain>(kPostChain, *this))
{
    // Builds a port that points at the stream's own silent buffer and is marked silent, so it can
    // be read like any other without a module behind it.
    silentPort_.buffer_ = silentPort_.cursor_ = silent_.frames;
    silentPort_.frames_ = silent_.frames;
    silentPort_.markSilent();
    // The pre and post chains are switched on from the start, while a voice chain is switched on
    // when a voice is allocated to it or by an event.
    pre_->setActive(true);
    post_->setActive(true);
    registerBuiltInModules([this](int id, ModuleFactory factory)
                           { registerModuleType(id, std::move(factory)); });
    cpuLoad_.reset();
    // While no more than 8192 events are queued, neither adding them nor sorting them allocates
    // memory in the audio callback, since sortPending resizes scratch_ within this capacity.
    pending_.reserve(8192);
    scratch_.reserve(8192);
}

AudioStream::~AudioStream()
{
    // Modules return their buffers as their chains go; the pool outlives them.
    voices_.clear();
    post_.reset();
    pre_.reset();
}

// ---------------------------------------------------------------- set-up

void AudioStream::registerModuleType(int typeId, ModuleFactory factory)
{
    if (!factory || registry_.contains(typeId))
        return; // the first factory of an id stays
    registry_.emplace(typeId, std::move(factory));
}

std::unique_ptr<Module> AudioStream::createModule(int typeId) const
{
    // An unknown type gives null, which addModuleToChain takes as nothing to add.
    const auto found = registry_.find(typeId);
    return found != registry_.end() ? found->second() : nullptr;
}

void AudioStream::setVoiceManager(std::shared_ptr<VoiceManager> manager)
{
    // The lists must not keep modules of the voice chains about to go.
    auto dropVoices = [](std::vector<ModuleEntry>& list)
    { std::erase_if(list, [](const ModuleEntry& e) { return e.chainId >= 0; }); };
    dropVoices(beginBlockList_);
    dropVoices(sampleRateList_);
    dropVoices(alwaysActiveList_);
    voices_.clear();
    ++structureVersion_;

    // The old voice chains are gone with their modules and links, so voices must be linked, filled
    // and connected again after this call. A null manager leaves no voice chains at all.
    voiceManager_ = std::move(manager);
    const int count = voiceManager_ != nullptr ? voiceManager_->getVoiceCount() : 0;
    voices_.reserve(static_cast<std::size_t>(count));
    for (int v = 0; v < count; ++v)
        voices_.push_back(std::make_unique<Chain>(v, *this));
    // The post chain survives the change and may have inputs that read from the voice chains just
    // destroyed, so they must be looked up again.
    post_->markInputsDirty();
    graphDirty_ = true;
    publishActiveVoices();
    unsettled_ = true;
}

Chain* AudioStream::getChain(std::int32_t id) const noexcept
{
    // Ids outside the existing chains, kNoChain among them, give null, and callers rely on that
    // test. Here 0 is plainly voice 0; its second meaning as kVoiceRange exists only in events and
    // is resolved before this lookup.
    if (id == kPreChain)
        return pre_.get();
    if (id == kPostChain)
        return post_.get();
    if (id >= 0 && id < voiceChainCount())
        return voices_[static_cast<std::size_t>(id)].get();
    return nullptr;
}

void AudioStream::linkChains(std::int32_t leader, std::int32_t follower)
{
    // The link is stored on the leader only, so it works one way: later set-up calls on the leader
    // are repeated on the follower, but not the reverse. Modules added before the link are not
    // copied over.
    if (Chain* chain = getChain(leader); chain != nullptr && getChain(follower) != nullptr)
        chain->linkChain(follower);
}

void AudioStream::keepOutputPrivate(std::int32_t moduleId, std::int32_t outputIndex)
{
    // Looked up when a buffer is acquired, so it must be called before the modules concerned are
    // added; buffers already lent stay shared.
    privateOutputs_.push_back({moduleId, outputIndex});
}

std::int32_t AudioStream::addModule(int typeId, std::int32_t chainId, std::int32_t moduleId)
{
    if (moduleId == -1)
        moduleId = ++moduleIdCounter_;
    Chain* chain = getChain(chainId);
    if (chain == nullptr)
        return moduleId;
    // Every linked voice gets its own instance under the same id, so one id names the matching
    // module in each voice. That is what lets connect, sendData and voice range events address
    // them together.
    if (chainId >= 0)
        for (const std::int32_t linked : chain->getLinkedChains())
            addModuleToChain(typeId, linked, moduleId);
    addModuleToChain(typeId, chainId, moduleId);
    return moduleId;
}

void AudioStream::addModuleToChain(int typeId, std::int32_t chainId, std::int32_t moduleId)
{
    Chain* chain = getChain(chainId);
    std::unique_ptr<Module> module = createModule(typeId);
    if (chain == nullptr || module == nullptr)
        return;
    module->init(*this, chainId, moduleId);
    // The chain receives the unique_ptr by reference and may empty it, so the plain pointer needed
    // for the lists below is taken first.
    Module* added = module.get();
    if (!chain->addModule(module, moduleId))
        return; // a full chain: the module is destroyed here and listed nowhere
    ++structureVersion_;
    unsettled_ = true;
    settled_.reserve(static_cast<std::size_t>(added->outputCount()),
                     static_cast<std::size_t>(added->inputCount()), 1);
    // The lists hold plain pointers that own nothing. Whatever destroys a chain must first take
    // its modules out of them, as setVoiceManager does for the voices.
    const ModuleEntry entry{chainId, moduleId, added};
    if (added->wantsBeginBlock())
        beginBlockList_.push_back(entry);
    if (added->wantsSampleRate())
    {
        // A module added before the rate is known gets it later through this list; one added
        // afterwards gets it at once.
        sampleRateList_.push_back(entry);
        if (sampleRate_ > 0.0f)
            added->setSampleRate(sampleRate_);
    }
    if (added->isAlwaysActive())
    {
        // A root of the active graph: the next sub-block must work it out.
        alwaysActiveList_.push_back(entry);
        graphDirty_ = true;
    }
}

// Wires the destination and repeats the wire in each chain linked to it. With voice 1 linked to
// voice 0, connecting module 5 to module 6 in voice 0 also connects 5 to 6 inside voice 1. A
// source in the pre or post chain has a negative id and is kept as it is, so all those voices read
// the same module. A missing chain or module is skipped.
void AudioStream::connect(std::int32_t sourceChain, std::int32_t sourceModule,
                          std::int32_t sourceOutput, std::int32_t destinationChain,
                          std::int32_t destinationModule, std::int32_t destinationInput)
{
    const SignalSource source{sourceChain, sourceModule, sourceOutput};
    // Wiring can change what is active; the next sub-block works it out.
    graphDirty_ = true;
    auto wire = [&](std::int32_t chainId, SignalSource from)
    {
        if (const Chain* chain = getChain(chainId))
            if (Module* module = chain->getModule(destinationModule))
                module->setSource(destinationInput, from);
    };
    wire(destinationChain, source);
    if (destinationChain < 0)
        return;
    if (const Chain* chain = getChain(destinationChain))
        for (const std::int32_t linked : chain->getLinkedChains())
            wire(linked,
                 sourceChain < 0 ? source : SignalSource{linked, sourceModule, sourceOutput});
}

void AudioStream::sendData(std::int32_t chainId, std::int32_t moduleId, const void* data)
{
    const Chain* chain = getChain(chainId);
    if (chain == nullptr)
        return;
    // Data may change what a module renders, so the settled plan must not be used for the next
    // sub-block. Linked voices get the same pointer, which must therefore stay valid until the
    // last receiver has returned.
    unsettled_ = true;
    if (chainId >= 0)
        for (const std::int32_t linked : chain->getLinkedChains())
            if (Module* module = getModule(linked, moduleId))
                module->receiveData(data);
    if (Module* module = chain->getModule(moduleId))
        module->receiveData(data);
}

Module* AudioStream::getModule(std::int32_t chainId, std::int32_t moduleId) const noexcept
{
    const Chain* chain = getChain(chainId);
    return chain != nullptr ? chain->getModule(moduleId) : nullptr;
}

void* AudioStream::getModuleValue(std::int32_t chainId, std::int32_t moduleId) const noexcept
{
    Module* module = getModule(chainId, moduleId);
    return module != nullptr ? module->getValue() : nullptr;
}

// ---------------------------------------------------------------- host maps

namespace
{
// Clears the old map first, so changing the count, even to the same number, loses all earlier
// mappings. A count of 0 succeeds with an empty map, a negative one fails with an empty map, and a
// failed allocation is reported as false and not thrown to the host.
bool resizeMap(auto& map, int count)
{
    map.clear();
    map.shrink_to_fit();
    if (count <= 0)
        return count == 0;
    try
    {
        map.resize(static_cast<std::size_t>(count));
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    catch (const std::length_error&)
    {
        return false;
    }
}

// Gives null for a channel outside the map, which makes the map and enable calls ignore it. The
// channel count must therefore be set before channels are mapped.
template <typename Map> auto* entryAt(Map& map, int channel) noexcept
{
    return channel >= 0 && static_cast<std::size_t>(channel) < map.size()
               ? &map[static_cast<std::size_t>(channel)]
               : nullptr;
}
} // namespace

bool AudioStream::setInputChannelCount(int count)
{
    return resizeMap(inputMap_, count);
}

bool AudioStream::setOutputChannelCount(int count)
{
    return resizeMap(outputMap_, count);
}

void AudioStream::mapInput(int channel, std::int32_t moduleId, std::int32_t outputIndex) noexcept
{
    if (auto* entry = entryAt(inputMap_, channel))
    {
        entry->moduleId = moduleId;
        entry->outputIndex = outputIndex;
    }
}

void AudioStream::mapOutput(int channel, std::int32_t moduleId, std::int32_t outputIndex) noexcept
{
    if (auto* entry = entryAt(outputMap_, channel))
    {
        entry->moduleId = moduleId;
        entry->outputIndex = outputIndex;
        // Mapped outputs are roots of the active graph, so a new mapping can bring modules to
        // life. mapInput needs no such flag because activateGraph does not start from the input
        // map.
        graphDirty_ = true;
    }
}

void AudioStream::setInputChannelEnabled(int channel, bool enabled) noexcept
{
    if (auto* entry = entryAt(inputMap_, channel))
        entry->enabled = enabled;
}

void AudioStream::setOutputChannelEnabled(int channel, bool enabled) noexcept
{
    if (auto* entry = entryAt(outputMap_, channel))
        entry->enabled = enabled;
}

// ---------------------------------------------------------------- buffers

float* AudioStream::acquireBuffer(std::int32_t moduleId, std::int32_t outputIndex)
{
    // The lookup uses module id and output index but not the chain, so instances of one module in
    // several voices share a single buffer and a reference count. An output listed as private
    // skips the search and gets an entry of its own on each call.
    const bool isPrivate =
        std::any_of(privateOutputs_.begin(), privateOutputs_.end(),
                    [&](const PrivateOutput& p)
                    { return p.moduleId == moduleId && p.outputIndex == outputIndex; });
    if (!isPrivate)
        for (PoolEntry& entry : pool_)
            if (entry.moduleId == moduleId && entry.outputIndex == outputIndex)
            {
                ++entry.references;
                return entry.buffer->frames;
            }
    try
    {
        // The frames live behind a unique_ptr, so pointers already lent stay valid when pool_
        // grows or an entry is erased.
        pool_.push_back({moduleId, outputIndex, std::make_unique<SignalBuffer>(), 1});
        return pool_.back().buffer->frames;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void AudioStream::releaseBuffer(std::int32_t moduleId, std::int32_t outputIndex,
                                const float* buffer) noexcept
{
    // A private output has one entry per instance: only the entry that lent this buffer goes.
    const auto entry = std::find_if(pool_.begin(), pool_.end(),
                                    [&](const PoolEntry& e) {
                                        return e.moduleId == moduleId &&
                                               e.outputIndex == outputIndex &&
                                               e.buffer->frames == buffer;
                                    });
    if (entry != pool_.end() && --entry->references <= 0)
        pool_.erase(entry);
}

// ---------------------------------------------------------------- voices

void AudioStream::publishActiveVoices() noexcept
{
    // Relaxed order is enough for a single number that guards no other data.
    activeVoices_.store(voiceManager_ != nullptr ? voiceManager_->countActiveVoices() : 0,
                        std::memory_order_relaxed);
}

void AudioStream::markVoiceReleasing(std::int32_t chainId) noexcept
{
    if (voiceManager_ != nullptr)
        voiceManager_->markReleasing(chainId);
}

void AudioStream::releaseVoiceIfFinished(std::int32_t chainId)
{
    Chain* chain = getChain(chainId);
    // Pre and post chains have negative ids and are turned away here, so only a voice can be freed
    // and switched off.
    if (chain == nullptr || chainId < 0 || !chain->isVoiceFinished())
        return;
    if (voiceManager_ != nullptr)
        voiceManager_->freeVoice(chainId);
    chain->setActive(false);
}

// ---------------------------------------------------------------- rendering

void AudioStream::setSampleRate(float rate)
{
    // The negated test also turns away NaN, which fails every comparison. A rate that has not
    // changed is skipped below, so modules are not told twice.
    if (!(rate > 0.0f) || std::isinf(rate))
        return;
    const float difference = std::fabs(rate - sampleRate_);
    if (!(difference > kPitchEpsilon) && !std::isnan(difference))
        return;
    sampleRate_ = rate;
    // The division is cut to a whole number of frames: 48000 gives 19 and 44100 gives 17.
    controlPeriod_ = static_cast<int>(rate / 2500.0f);
    unsettled_ = true;
    for (const ModuleEntry& entry : sampleRateList_)
        entry.module->setSampleRate(rate);
}

// renderChains relies on this order: voices render after the pre chain and the post chain last, so
// signals flowing that way arrive within the same sub-block.
template <typename Visit> void AudioStream::forEachChain(Visit&& visit)
{
    visit(*pre_);
    for (const auto& voice : voices_)
        visit(*voice);
    visit(*post_);
}

void AudioStream::invalidateInputs() noexcept
{
    forEachChain([](Chain& chain) { chain.markInputsDirty(); });
}

void AudioStream::process(const float* const* inputs, float* const* outputs, int frames,
                          std::span<const Event> events, bool accumulate)
{
    cpuLoad_.start(frames, sampleRate_);
    // New events go behind those carried over from earlier blocks, and the sort keeps that order
    // for equal times. They are queued even before the stream is started, so they wait with their
    // times unchanged.
    pending_.insert(pending_.end(), events.begin(), events.end());
    sortPending();
    if (!started_)
    {
        cpuLoad_.stop(false);
        return;
    }
    if (resetRequested_)
    {
        pre_->resetAll();
        post_->resetAll();
        for (const auto& voice : voices_)
            voice->resetAll();
        resetRequested_ = false;
    }
    for (const ModuleEntry& entry : beginBlockList_)
        entry.module->beginBlock();

    std::size_t next = 0;
    const std::size_t count = pending_.size();
    // For 600 frames and one event at 300 the sub-blocks are 0 to 256, 256 to 300, 300 to 556 and
    // 556 to 600. Since every event due at position is applied before the next time is looked at,
    // that time lies beyond position; length is at least 1 and the loop moves on.
    for (int position = 0; position < frames;)
    {
        int length = std::min(kMaxSubBlock, frames - position);
        subBlockLength_ = length;
        while (next < count && pending_[next].time <= position)
            dispatchEvent(pending_[next++]);
        if (next < count && pending_[next].time < position + length)
            length = pending_[next].time - position;
        subBlockLength_ = length;

        // Runs after the events, which may have changed connections, and before anything is copied
        // or rendered, so this sub-block already uses the new graph.
        if (graphDirty_)
            activateGraph();
        copyHostInputs(inputs, position, length);

        // Every chain is brought up to date; one cycle anywhere switches all
        // chains to the feedback-aware configure.
        if (ordersDue_ || firstSubBlock_)
        {
            ordersDue_ = false;
            bool feedback = pre_->updateProcessingOrder();
            // The |= form calls every chain; a short-circuiting || would stop at the first cycle
            // and leave later chains with an old order.
            feedback |= post_->updateProcessingOrder();
            for (const auto& voice : voices_)
                feedback |= voice->updateProcessingOrder();
            cycles_ = feedback;
            // A switched-off chain keeps its flag until it is switched on.
            forEachChain([&](const Chain& chain) { ordersDue_ |= chain.needsResort(); });
        }
        renderChains(length);

        writeHostOutputs(outputs, position, length, accumulate);
        position += length;
        firstSubBlock_ = false;
    }
    trimPending(frames, next);
    publishActiveVoices();
    cpuLoad_.stop();
}

void AudioStream::renderChains(int frames)
{
    // A chain renders without configuring while nothing has changed since the sub-block
    // before: no event has reached it, nothing has unsettled the stream, and no reader has
    // had to look again, neither in this sub-block so far nor in the last one (for readers
    // rendered before their sources). When that holds for every chain, one plan renders them:
    // then no chain can have been switched either, which takes an event or a configure.
    if (!cycles_ && !unsettled_ && !movedLastSubBlock_ && settledReady_ && !chainEvents_)
    {
        settled_.render(frames);
        return;
    }
    // A chain switched on or off changes what its readers see.
    forEachChain(
        [&](Chain& chain)
        {
            // Compares with the state noted at the last such check, so a switch made by an event,
            // by voice allocation or during the previous rendering is caught once.
            if (chain.isActive() != chain.wasActive())
            {
                chain.noteActive();
                unsettled_ = true;
            }
        });
    const bool steady = !cycles_ && !unsettled_ && !movedLastSubBlock_;
    chainEvents_ = false;
    // The shared plan is dropped before any chain is configured and is gathered again only if this
    // pass ends with nothing moving.
    settledReady_ = false;
    bool moved = false;
    bool allSettled = !cycles_;
    forEachChain(
        [&](Chain& chain)
        {
            if (!chain.isActive())
                return;
            // unsettled_ and moved are tested again for each chain because configuring an earlier
            // one can set them; from then on, later chains must configure too.
            if (steady && !unsettled_ && !moved && chain.canRenderSettled())
            {
                chain.renderSettled(frames);
                return;
            }
            if (cycles_)
            {
                chain.configureAllWithFeedback();
                moved = true;
            }
            else
            {
                moved |= chain.configureAll();
            }
            // Configuring can switch the chain off, for example when its voice has finished. It is
            // then not rendered, and its settled rendering must not be used when it comes back.
            if (!chain.isActive())
            {
                chain.forgetSettledRendering();
                return;
            }
            chain.process(frames);
            if (cycles_)
                chain.forgetSettledRendering();
            else
                chain.noteSettledRendering();
            allSettled = allSettled && chain.canRenderSettled();
        });
    // Carries the change into the next sub-block, for readers that rendered before their source
    // moved. So a change is followed by at least one more full pass before the shared plan
    // returns.
    movedLastSubBlock_ = moved || unsettled_;
    if (allSettled && !movedLastSubBlock_)
        gatherSettledPlans();
    unsettled_ = false;
}

void AudioStream::gatherSettledPlans()
{
    // Joins the plans of the active chains in rendering order, so a single render call can stand
    // in for the walk over the chains. It holds until renderChains next leaves its fast path.
    settled_.clear();
    forEachChain(
        [&](const Chain& chain)
        {
            if (chain.isActive())
                settled_.append(chain.settledPlan());
        });
    settledReady_ = true;
}

void AudioStream::activateGraph()
{
    graphDirty_ = false;
    unsettled_ = true;
    // All chains are cleared before the first walk, because a walk upstream can cross from one
    // chain into another and its marks must not be wiped afterwards.
    pre_->clearActivation();
    for (const auto& voice : voices_)
        voice->clearActivation();
    post_->clearActivation();
    // Disabled channels count as roots too, which is why switching a channel on or off does not
    // need a new graph. A module already marked was reached from an earlier root and is not walked
    // again.
    for (const ChannelMapEntry& entry : outputMap_)
        if (Module* module = post_->getModule(entry.moduleId);
            module != nullptr && !module->active_)
            module->activateUpstream();
    for (const ModuleEntry& entry : alwaysActiveList_)
        if (!entry.module->active_)
            entry.module->activateUpstream();
    // Applied only after every root has been walked, when the marks of all chains are complete.
    pre_->applyActivation();
    for (const auto& voice : voices_)
        voice->applyActivation();
    post_->applyActivation();
}

namespace
{

/// Copies frames; in line, since host blocks are short and a library call costs more than the
/// copy.
inline void copyFrames(const float* __restrict from, float* __restrict to, int frames) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    // Takes four frames at a time with unaligned loads, as host pointers plus a position need not
    // be aligned. Ten frames make two such steps and two single copies in the loop below, which
    // does all the work where SSE2 is absent.
    for (; i + 4 <= frames; i += 4)
        _mm_storeu_ps(to + i, _mm_loadu_ps(from + i));
#endif
    for (; i < frames; ++i)
        to[i] = from[i];
}

} // namespace

// Writes host samples straight into the output buffer of the mapped pre chain module, from the
// buffer's start for each sub-block. A disabled channel or a null host pointer is filled with
// zeros, so frames of the last sub-block are not heard again. A non-null inputs array needs one
// pointer per mapped channel.
void AudioStream::copyHostInputs(const float* const* inputs, int position, int frames)
{
    for (std::size_t channel = 0; channel < inputMap_.size(); ++channel)
    {
        const ChannelMapEntry& entry = inputMap_[channel];
        const Module* module = pre_->getModule(entry.moduleId);
        if (module == nullptr || entry.outputIndex < 0 ||
            entry.outputIndex >= module->outputCount())
            continue;
        float* destination = module->output(entry.outputIndex).buffer();
        if (destination == nullptr)
            continue;
        const float* source = inputs != nullptr ? inputs[channel] : nullptr;
        if (entry.enabled && source != nullptr)
            copyFrames(source + position, destination, frames);
        else
            std::fill_n(destination, frames, 0.0f);
    }
}

void AudioStream::writeHostOutputs(float* const* outputs, int position, int frames, bool accumulate)
{
    if (outputs == nullptr)
        return;
    for (std::size_t channel = 0; channel < outputMap_.size(); ++channel)
    {
        const ChannelMapEntry& entry = outputMap_[channel];
        const Module* module = post_->getModule(entry.moduleId);
        float* destination = outputs[channel];
        // A channel skipped here is not written at all, so the host's buffer keeps what it held,
        // whether accumulating or not.
        if (!entry.enabled || destination == nullptr || module == nullptr ||
            entry.outputIndex < 0 || entry.outputIndex >= module->outputCount())
            continue;
        destination += position;
        const OutputPort& out = module->output(entry.outputIndex);
        const float* from = out.frames();
        if (out.isSilent() || from == nullptr)
        {
            // Silence adds nothing when accumulating, but otherwise the host's old samples must be
            // overwritten.
            if (!accumulate)
                std::fill_n(destination, frames, 0.0f);
        }
        else if (out.isConstant())
        {
            // For a constant output only the first frame is read, and its value is spread over the
            // sub-block.
            const float value = from[0];
            for (int i = 0; i < frames; ++i)
                destination[i] = accumulate ? destination[i] + value : value;
        }
        else if (accumulate)
        {
            for (int i = 0; i < frames; ++i)
                destination[i] += from[i];
        }
        else
        {
            copyFrames(from, destination, frames);
        }
    }
}

// ---------------------------------------------------------------- events

template <typename Visit> void AudioStream::forEachVoiceInRange(const Event& event, Visit&& visit)
{
    // Cuts the range to the voices that exist, so the default 0 to 9999 is fine for any voice
    // count and an empty or reversed range visits none.
    const int first = std::max(0, event.rangeStart);
    const int end = std::min(event.rangeEnd, voiceChainCount());
    for (int v = first; v < end; ++v)
        visit(v);
}

void AudioStream::dispatchEvent(const Event& event)
{
    // The events of the whole engine; each unsettles the stream.
    const bool engineWide = [&]
    {
        switch (event.type)
        {
        case kReconnect:
            dispatchReconnect(event);
            return true;
        case kResort:
            forEachChain([](Chain& chain) { chain.flagForResort(); });
            return true;
        case kVoiceLimit:
            voiceLimit_ = std::clamp(event.intValue, 1, VoiceManager::kMaxVoicesPerCall);
            if (voiceManager_ != nullptr)
                voiceManager_->limitVoices(voiceLimit_);
            return true;
        case kAllocateVoices:
        {
            if (voiceManager_ == nullptr)
                return true;
            VoiceManager::Allocation found[VoiceManager::kMaxVoicesPerCall];
            // The smaller of the manager's polyphony and the limit set by kVoiceLimit counts. The
            // result is cut to the array's size, so entries beyond found are not read.
            const int limit = std::min(voiceManager_->getPolyphony(), voiceLimit_);
            const int n =
                std::min(voiceManager_->allocateVoices(event.intValue, event.key, limit, found),
                         VoiceManager::kMaxVoicesPerCall);
            for (int i = 0; i < n; ++i)
                if (Chain* chain = getChain(found[i].chain);
                    chain != nullptr && found[i].chain >= 0)
                {
                    chain->setActive(true);
                    chain->setVoiceTag(found[i].voiceTag);
                }
            return true;
        }
        case kTunerKind:
            // Unknown kinds name no tuner and are ignored.
            if (event.intValue == 0)
                tuner_ = &standardTuner_;
            else if (event.intValue == 1)
                tuner_ = &octaveUpTuner_;
            return true;
        case kPolyphony:
            if (voiceManager_ != nullptr)
                voiceManager_->setPolyphony(event.intValue);
            return true;
        default:
            return false;
        }
    }();
    if (engineWide)
    {
        unsettled_ = true;
        return;
    }

    // Keeps the next rendering off the shared plan, since a module's state may have changed.
    // Chains the event has not touched can still render settled.
    chainEvents_ = true;
    // Chain 0 means the voices of the event's range, while 1 and above fall to the default case
    // and name one voice directly.
    switch (event.chain)
    {
    case kNoChain:
        return;
    case kVoiceRange:
        forEachVoiceInRange(event, [&](int v)
                            { voices_[static_cast<std::size_t>(v)]->dispatchEvent(event); });
        return;
    case kKeyVoices:
    {
        if (voiceManager_ == nullptr)
            return;
        std::int32_t found[VoiceManager::kMaxVoicesPerCall];
        const int n =
            std::min(voiceManager_->findVoices(event.key, found), VoiceManager::kMaxVoicesPerCall);
        for (int i = 0; i < n; ++i)
            if (found[i] >= event.rangeStart && found[i] < event.rangeEnd)
                if (Chain* chain = getChain(found[i]); chain != nullptr && found[i] >= 0)
                    chain->dispatchEvent(event);
        return;
    }
    default:
        if (Chain* chain = getChain(event.chain))
            chain->dispatchEvent(event);
        return;
    }
}

void AudioStream::dispatchReconnect(const Event& event)
{
    const SignalSource source{event.sourceChain, event.sourceModule, event.sourceOutput};
    // Zero stands for the voice range on either side. If both sides use it, voice 3 is wired to
    // voice 3 and so on; a pre chain source with voices as destination feeds the same module to
    // each voice in the range.
    const bool sourceInVoices = event.sourceChain == kVoiceRange;
    const bool destinationInVoices = event.chain == kVoiceRange;
    if (!sourceInVoices && !destinationInVoices)
    {
        connectInChain(source, event.chain, event.moduleId, event.destinationInput);
        return;
    }
    forEachVoiceInRange(event,
                        [&](int v)
                        {
                            const SignalSource from =
                                sourceInVoices ? SignalSource{v, source.module, source.output}
                                               : source;
                            connectInChain(from, destinationInVoices ? v : event.chain,
                                           event.moduleId, event.destinationInput);
                        });
}

Module* AudioStream::findSource(const SignalSource& source) const noexcept
{
    return source.chain == kNoChain ? nullptr : getModule(source.chain, source.module);
}

void AudioStream::connectInChain(SignalSource source, std::int32_t destinationChain,
                                 std::int32_t destinationModule, std::int32_t destinationInput)
{
    Chain* chain = getChain(destinationChain);
    Module* destination = chain != nullptr ? chain->getModule(destinationModule) : nullptr;
    if (destination == nullptr || destinationInput < 0 ||
        destinationInput >= destination->inputCount())
        return;
    // An unchanged source ends here, so repeated reconnect events cost no new graph or order.
    const SignalSource previous = destination->getSource(destinationInput);
    if (previous == source)
        return;
    destination->setSource(destinationInput, source);
    // With a new graph already due, or a destination that is not active, there is nothing more to
    // decide now.
    if (graphDirty_ || !destination->isActive())
        return;

    const Module* newSource = findSource(source);
    const Module* oldSource = findSource(previous);
    // The old source may have lost its last reader, which only a fresh walk from the roots can
    // tell.
    if (oldSource != nullptr && oldSource->isActive())
    {
        graphDirty_ = true;
        return;
    }
    // An input that was empty now needs a module that is not running, so the graph must be walked
    // to switch it on.
    if (oldSource == nullptr && newSource != nullptr && !newSource->isActive())
    {
        graphDirty_ = true;
        return;
    }
    // Filling an empty input from a module that is already active leaves the active set as it is;
    // only the order in both chains can change.
    if (Chain* sourceChain = getChain(source.chain))
        sourceChain->flagForResort();
    chain->flagForResort();
}

// ---------------------------------------------------------------- pending list

void AudioStream::sortPending()
{
    // Lists that are already in order, an empty one included, return without copying.
    const bool sorted =
        std::is_sorted(pending_.begin(), pending_.end(),
                       [](const Event& a, const Event& b) { return a.time < b.time; });
    if (sorted)
        return;
    if (scratch_.size() < pending_.size())
        scratch_.resize(pending_.size());
    mergeSort(0, pending_.size());
}

// Sorts the half-open range [begin, end) by time, merging through scratch_, which must be at least
// as long as pending_. For times 5, 0, 5 the single 5 is merged with the pair 0, 5: 0 goes first,
// then the left 5, then the right one, so events of equal time are applied in the order they were
// queued.
void AudioStream::mergeSort(std::size_t begin, std::size_t end)
{
    if (end - begin < 2)
        return;
    const std::size_t middle = begin + (end - begin) / 2;
    mergeSort(begin, middle);
    mergeSort(middle, end);
    std::size_t left = begin;
    std::size_t right = middle;
    std::size_t out = begin;
    // On equal times the left half goes first: the merge is stable.
    while (left < middle && right < end)
        scratch_[out++] =
            pending_[right].time < pending_[left].time ? pending_[right++] : pending_[left++];
    while (left < middle)
        scratch_[out++] = pending_[left++];
    while (right < end)
        scratch_[out++] = pending_[right++];
    std::copy(scratch_.begin() + static_cast<std::ptrdiff_t>(begin),
              scratch_.begin() + static_cast<std::ptrdiff_t>(end),
              pending_.begin() + static_cast<std::ptrdiff_t>(begin));
}

void AudioStream::trimPending(int frames, std::size_t applied)
{
    // Every event before the block's end has been applied; the rest move on.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
    // Times become relative to the next block: after 512 frames, an event at 512 moves to 0 and
    // one at 700 to 188. A block of zero frames applies nothing and leaves the times alone.
    if (frames > 0)
        for (Event& event : pending_)
            event.time -= frames;
}

} // namespace norl
