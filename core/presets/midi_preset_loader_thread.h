#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace velmora
{

/// Turns MIDI program changes from the audio thread into program loads on the message thread.
/// The audio thread only stores the number (the last request wins) and marks the loader busy;
/// the thread named "preset_loader" picks the number up, has the load run on the message
/// thread, and clears the mark once no newer request has arrived. While busy, the processor
/// renders nothing, so the engine never runs while a program's parameters are applied.
///
/// The thread is started by a program load (on the message thread, or on the host's thread for
/// its state), never by the audio thread; requests made while it is not running are ignored.
/// `stop` (and the destructor) make sure that no load runs or is still queued to run
/// afterwards, without killing the thread.
class MIDIPresetLoaderThread final : private juce::Thread
{
public:
    /// `load` runs on the message thread, one program number at a time.
    explicit MIDIPresetLoaderThread(std::function<void(int program)> load);
    ~MIDIPresetLoaderThread() override;

    MIDIPresetLoaderThread(const MIDIPresetLoaderThread&) = delete;
    MIDIPresetLoaderThread& operator=(const MIDIPresetLoaderThread&) = delete;

    /// Starts the thread unless it runs. Any thread but the audio thread; never waits for a
    /// load that runs.
    void start();
    /// Ends the thread, waiting up to `timeoutMs`; no load runs once it returns.
    void stop(int timeoutMs = 1000);
    bool isRunning() const { return isThreadRunning(); }

    /// Audio thread: two atomic exchanges, nothing else. Ignored while the thread is not
    /// running.
    void requestProgram(int program) noexcept;
    /// Audio thread: whether a requested program is still to be loaded.
    bool isBusy() const noexcept { return busy_.load() > 0; }

private:
    void run() override;

    /// What a load posted to the message thread may still reach; closed by `stop`, which
    /// takes the lock so as to wait for a load that runs.
    struct Gate
    {
        std::mutex lock;
        std::function<void(int)> load;
        std::atomic<bool> open{true};
    };

    std::shared_ptr<Gate> gate_;
    std::atomic<int> busy_{0};
    std::atomic<int> pending_{-1};
};

} // namespace velmora
