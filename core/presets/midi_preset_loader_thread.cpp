#include "core/presets/midi_preset_loader_thread.h"

#include <juce_events/juce_events.h>

namespace velmora
{

namespace
{

/// How often the thread looks for a request, and for its end while a load runs.
constexpr int kPollMs = 10;

} // namespace

MIDIPresetLoaderThread::MIDIPresetLoaderThread(std::function<void(int)> load)
    : juce::Thread("preset_loader"), gate_(std::make_shared<Gate>())
{
    gate_->load = std::move(load);
}

MIDIPresetLoaderThread::~MIDIPresetLoaderThread()
{
    stop();
}

void MIDIPresetLoaderThread::start()
{
    // Without the lock: the caller may hold what a running load waits for.
    gate_->open = true;
    if (!isThreadRunning())
        startThread();
}

void MIDIPresetLoaderThread::stop(int timeoutMs)
{
    {
        // Waits for a load that runs now; later ones find the gate closed.
        const std::lock_guard hold(gate_->lock);
        gate_->open = false;
    }
    signalThreadShouldExit();
    stopThread(timeoutMs);
    busy_ = 0;
    pending_ = -1;
}

void MIDIPresetLoaderThread::requestProgram(int program) noexcept
{
    if (!isThreadRunning())
        return;
    // The number first: the thread clears the mark only when it finds no number after it.
    pending_.exchange(program);
    busy_.exchange(1);
}

void MIDIPresetLoaderThread::run()
{
    while (!threadShouldExit())
    {
        const int current = pending_.exchange(-1);
        if (current >= 0)
        {
            auto done = std::make_shared<juce::WaitableEvent>();
            const bool posted = juce::MessageManager::callAsync(
                [gate = gate_, current, done]
                {
                    {
                        const std::lock_guard hold(gate->lock);
                        if (gate->open)
                            gate->load(current);
                    }
                    done->signal();
                });
            while (posted && !done->wait(kPollMs))
                if (threadShouldExit())
                    return;
        }
        if (pending_.load() == -1)
        {
            busy_ = 0;
            // A request that came in between stays marked.
            if (pending_.load() != -1)
                busy_ = 1;
            else
                wait(kPollMs);
        }
    }
}

} // namespace velmora
