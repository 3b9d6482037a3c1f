/*
 * Wires modules together through pointers: an input points at the output port it reads, so frames
 * pass between modules without being copied. Setting a source only records it and marks the inputs
 * dirty; the next resolve looks up the ports, and these pointers are then reused until the inputs
 * are marked again. An input whose source is rendered at the same place or later in its own chain
 * is delayed by one frame, through the source's buffer and its remembered last frame. Activation
 * spreads from a module to its sources and takes effect in a separate step.
 */
#include "norl/module/norl_module.h"

#include "norl/voice/norl_audiostream.h"
#include "norl/voice/norl_chain.h"

#include <algorithm>

namespace norl
{

Module::Module(int inputCount, int outputCount)
    : outputs_(static_cast<std::size_t>(std::max(0, outputCount))),
      inputs_(static_cast<std::size_t>(std::max(0, inputCount)))
{
}

Module::~Module()
{
    if (stream_ != nullptr)
        for (int i = 0; i < outputCount(); ++i)
            stream_->releaseBuffer(moduleId_, i, output(i).buffer_);
}

bool Module::init(AudioStream& stream, std::int32_t chainId, std::int32_t moduleId)
{
    stream_ = &stream;
    silentFrames_ = stream.getSilentBuffer();
    chainId_ = chainId;
    moduleId_ = moduleId;
    for (int i = 0; i < outputCount(); ++i)
    {
        OutputPort& out = output(i);
        out.buffer_ = stream.acquireBuffer(moduleId, i);
        out.cursor_ = out.buffer_ != nullptr ? out.buffer_ + kMaxSubBlock : nullptr;
        out.frames_ = out.buffer_;
        out.lastFrame_ = 0.0f;
        out.markSilent();
    }
    // The whole port is replaced, so a source set before init does not outlast it.
    for (InputPort& in : inputs_)
    {
        in = InputPort{};
        in.cursor_ = stream.getSilentBuffer();
        in.from_ = stream.getSilentPort();
    }
    ownChain_ = stream.getChain(chainId);
    // Last, so that an override finds the stream, its own chain and the ports already in place.
    bindPorts();
    return true;
}

void Module::setSource(int index, SignalSource source) noexcept
{
    if (index < 0 || index >= inputCount())
        return;
    input(index).source_ = source;
    markInputsDirty();
}

void Module::markInputsDirty() noexcept
{
    inputsDirty_ = true;
    if (stream_ != nullptr)
        stream_->unsettle();
}

bool Module::passThrough(int index) noexcept
{
    if (index < 0 || index >= inputCount() || outputs_.empty() || stream_->rendersCycles())
        return false;
    const InputPort& in = input(index);
    if (in.isConstant())
        return false;
    // Relies on resolveInputs having set the cursor for this sub-block, so call it from configure,
    // before anything is read from the input.
    output(0).frames_ = in.cursor_;
    passesThrough_ = true;
    return true;
}

SignalSource Module::getSource(int index) const noexcept
{
    if (index < 0 || index >= inputCount())
        return {};
    return input(index).source_;
}

void Module::clearOutputs() noexcept
{
    for (OutputPort& out : outputs_)
    {
        if (out.buffer_ != nullptr)
            std::fill_n(out.buffer_, kMaxSubBlock, 0.0f);
        // Cleared with the buffer, since fetchDelayed would otherwise feed the old frame back into
        // the cycle.
        out.lastFrame_ = 0.0f;
    }
}

void Module::skipOutputs() noexcept
{
    for (OutputPort& out : outputs_)
        out.skip();
}

void Module::captureLastFrames() noexcept
{
    for (OutputPort& out : outputs_)
        if (out.cursor_ != out.buffer_)
            out.lastFrame_ = out.cursor_[-1];
}

void Module::zeroSilentOutputs(int frames) noexcept
{
    for (OutputPort& out : outputs_)
        if (out.isSilent() && out.buffer_ != nullptr)
            std::fill_n(out.buffer_, frames, 0.0f);
}

void Module::resolveSources(bool delayedAllowed) noexcept
{
    for (InputPort& in : inputs_)
    {
        // The silent port is silent and its buffer holds zeros, so an input
        // that reads silence needs no case of its own.
        in.from_ = stream_->getSilentPort();
        in.delayed_ = false;
        if (in.source_.chain == kNoChain)
            continue;
        const Chain* chain = stream_->getChain(in.source_.chain);
        if (chain == nullptr || !chain->isActive())
            continue;
        Module* source = chain->getModule(in.source_.module);
        // A missing module or port reads silence.
        if (source == nullptr || in.source_.output < 0 ||
            in.source_.output >= source->outputCount() ||
            source->output(in.source_.output).buffer_ == nullptr)
            continue;
        in.from_ = &source->output(in.source_.output);
        // With this module at order 3, a source at 5 or the module itself (3 >= 3) is delayed,
        // while one at 2 is read directly. Sources in other chains are not delayed.
        in.delayed_ =
            delayedAllowed && in.source_.chain == chainId_ && source->orderIndex_ >= orderIndex_;
    }
    inputsDirty_ = false;
}

void Module::fetchDelayed(InputPort& in) noexcept
{
    // The first frame of a cycle reads the source's last frame of the
    // previous sub-block; see repointDelayedInputs.
    OutputPort& from = *in.from_;
    in.state_ = kVaryingState;
    // The buffer's last slot serves as the frame before slot 0. Frame 0 of the cycle reads it; the
    // cursor must then be moved to slot 0, or it would run past the end, so frame n reads slot n -
    // 1.
    from.buffer_[kMaxSubBlock - 1] = from.lastFrame_;
    in.cursor_ = from.buffer_ + kMaxSubBlock - 1;
}

void Module::repointDelayedInputs() noexcept
{
    for (InputPort& in : inputs_)
        if (in.delayed_)
            in.cursor_ = in.from_->buffer_;
}

bool Module::configureForFeedback()
{
    if (ownChain_ != nullptr && !ownChain_->isActive())
        return true;
    // Promises from the previous configure must not carry over into this one.
    keepsConfiguration_ = keepsOutputs_ = passesThrough_ = false;
    resolveInputs(inFeedback_);
    return configure();
}

void Module::activateUpstream()
{
    // Set before the walk, so that a cycle ends: if A reads B and B reads A, B finds A active and
    // stops.
    active_ = true;
    if (ownChain_ != nullptr)
        ownChain_->flagForResort();
    for (const InputPort& in : inputs_)
    {
        if (in.source_.chain == kNoChain)
            continue;
        Chain* chain =
            in.source_.chain == chainId_ ? ownChain_ : stream_->getChain(in.source_.chain);
        if (chain == nullptr)
            continue;
        Module* source = chain->getModule(in.source_.module);
        if (source != nullptr && !source->active_)
        {
            chain->flagForResort();
            source->activateUpstream();
        }
    }
}

void Module::applyActivation()
{
    // Compares against the last applied state, so switching off and on again in between causes no
    // reset.
    if (active_ != previousActive_)
    {
        if (active_)
        {
            inputsDirty_ = true;
        }
        else
        {
            reset();
            onDeactivate();
        }
    }
    previousActive_ = active_;
}

} // namespace norl
