/*
 * Forwards each call to the AudioStream that the handle holds by shared pointer, with no checks,
 * state or locks of its own, so the rules of a call are those of the stream method behind it. A
 * patch is built in a fixed order: the voice manager first, because setting it rebuilds the voice
 * chains, then links, modules and connections, and channel counts before channel maps. Rendering
 * goes through process, which gives no output until the stream has been started.
 */
#include "norl/norl_audiostream_handle.h"

#include "norl/voice/norl_audiostream.h"

namespace norl
{

// The stream is created with the handle, so the forwarding calls need no null test. A copied
// handle points at the same stream, which lives until the last copy goes.
AudioStreamHandle::AudioStreamHandle() : stream_(std::make_shared<AudioStream>()) {}

void AudioStreamHandle::registerModuleType(int typeId, ModuleFactory factory)
{
    // The first factory registered for an id stays; a later one for the same id is dropped without
    // notice.
    stream_->registerModuleType(typeId, std::move(factory));
}

void AudioStreamHandle::setVoiceManager(std::shared_ptr<VoiceManager> manager)
{
    stream_->setVoiceManager(std::move(manager));
}

void AudioStreamHandle::linkChains(int leader, int follower)
{
    stream_->linkChains(leader, follower);
}

void AudioStreamHandle::keepOutputPrivate(int moduleId, int outputIndex)
{
    stream_->keepOutputPrivate(moduleId, outputIndex);
}

int AudioStreamHandle::addModule(int typeId, int chainId, int moduleId)
{
    // Returns the id in use, which the stream picks when moduleId is -1. An id comes back even if
    // no module was added, so it is no proof of success.
    return stream_->addModule(typeId, chainId, moduleId);
}

void AudioStreamHandle::connect(int sourceChain, int sourceModule, int sourceOutput,
                                int destinationChain, int destinationModule, int destinationInput)
{
    stream_->connect(sourceChain, sourceModule, sourceOutput, destinationChain, destinationModule,
                     destinationInput);
}

bool AudioStreamHandle::setInputChannelCount(int count)
{
    return stream_->setInputChannelCount(count);
}

bool AudioStreamHandle::setOutputChannelCount(int count)
{
    return stream_->setOutputChannelCount(count);
}

void AudioStreamHandle::mapInput(int channel, int moduleId, int outputIndex)
{
    stream_->mapInput(channel, moduleId, outputIndex);
}

void AudioStreamHandle::mapOutput(int channel, int moduleId, int outputIndex)
{
    stream_->mapOutput(channel, moduleId, outputIndex);
}

void AudioStreamHandle::sendData(int chainId, int moduleId, const void* data)
{
    stream_->sendData(chainId, moduleId, data);
}

Module* AudioStreamHandle::getModule(int chainId, int moduleId) const
{
    return stream_->getModule(chainId, moduleId);
}

void AudioStreamHandle::start()
{
    stream_->start();
}

void AudioStreamHandle::setSampleRate(float rate)
{
    stream_->setSampleRate(rate);
}

void AudioStreamHandle::setInputChannelEnabled(int channel, bool enabled)
{
    stream_->setInputChannelEnabled(channel, enabled);
}

void AudioStreamHandle::setOutputChannelEnabled(int channel, bool enabled)
{
    stream_->setOutputChannelEnabled(channel, enabled);
}

void AudioStreamHandle::requestReset()
{
    stream_->requestReset();
}

void AudioStreamHandle::setTempo(float bpm)
{
    stream_->setTempo(bpm);
}

void AudioStreamHandle::setPlaying(bool playing, bool recording)
{
    stream_->setPlaying(playing, recording);
}

void AudioStreamHandle::setTimeSignature(int numerator, int denominator)
{
    stream_->setTimeSignature(numerator, denominator);
}

void AudioStreamHandle::setLoop(bool looping, double start, double end)
{
    stream_->setLoop(looping, start, end);
}

void AudioStreamHandle::setPpqPosition(double position)
{
    stream_->setPpqPosition(position);
}

void AudioStreamHandle::process(const float* const* inputs, float* const* outputs, int frames,
                                std::span<const Event> events, bool accumulate)
{
    // The span is copied into the stream's own queue during the call, so the caller may reuse its
    // storage afterwards.
    stream_->process(inputs, outputs, frames, events, accumulate);
}

int AudioStreamHandle::getActiveVoiceCount() const
{
    return stream_->getActiveVoiceCount();
}

float AudioStreamHandle::getCpuLoad() const
{
    return stream_->getCpuLoad();
}

void* AudioStreamHandle::getModuleValue(int chainId, int moduleId) const
{
    return stream_->getModuleValue(chainId, moduleId);
}

} // namespace norl
