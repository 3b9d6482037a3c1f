#pragma once

// What the fuzzers share: a scratch home for the run, a quiet processor prepared to play, noise
// through it, and the message loop run dry. Any fault ends the run with a trap, which the fuzzer
// reports with the input that caused it.

#include "core/plugin_core.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace velmora::fuzz
{

/// HOME and XDG_CONFIG_HOME in a new folder below the temporary folder, removed at exit, so
/// that a run never touches the user's settings or library.
inline void useScratchHome()
{
    std::string pattern = juce::File::getSpecialLocation(juce::File::tempDirectory)
                              .getChildFile("velmora-fuzz-XXXXXX")
                              .getFullPathName()
                              .toStdString();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    static const juce::File root(pattern);
    root.getChildFile("config").createDirectory();
    ::setenv("HOME", root.getFullPathName().toRawUTF8(), 1);
    ::setenv("XDG_CONFIG_HOME", root.getChildFile("config").getFullPathName().toRawUTF8(), 1);
    std::atexit([] { root.deleteRecursively(); });
}

/// Warnings go nowhere: the fuzzer's output stays readable.
class SilentAlerts final : public AlertSink
{
public:
    void showWarning(const juce::String&) override {}
};

/// A processor as a host holds one: stereo, 48 kHz, blocks of 256 frames.
inline std::unique_ptr<PluginCore> makeProcessor()
{
    auto made = std::make_unique<PluginCore>(std::make_unique<SilentAlerts>());
    made->setPlayConfigDetails(2, 2, 48000.0, 256);
    made->prepareToPlay(48000.0, 256);
    return made;
}

/// Starts JUCE for the whole run. Never shut down: JUCE's own statics may be gone by the time a
/// static object would shut it down at exit, and the run's end frees everything anyway.
inline void startJuceForTheRun()
{
    static const auto* const juce = new juce::ScopedJuceInitialiser_GUI;
    (void)juce;
}

/// The fuzzers' processor in a scratch home, made once per run and, like JUCE, never torn down.
inline PluginCore& processor()
{
    startJuceForTheRun();
    static PluginCore* const core = []
    {
        useScratchHome();
        return makeProcessor().release();
    }();
    return *core;
}

/// Every message posted so far, delivered; processors post some on every program change.
inline void pumpMessages()
{
    bool reached = false;
    juce::MessageManager::callAsync([&reached] { reached = true; });
    while (!reached)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
}

/// A block of noise through the processor; traps unless every value is a normalised number
/// and every sample is finite.
inline void playNoise(PluginCore& core)
{
    for (int i = 0; i < core.getNumParameters(); ++i)
    {
        const float value = core.getValue(i);
        if (!std::isfinite(value) || value < 0.0f || value > 1.0f)
            __builtin_trap();
    }
    static juce::Random noise(1);
    juce::AudioBuffer<float> buffer(2, 256);
    for (int channel = 0; channel < 2; ++channel)
        for (int frame = 0; frame < 256; ++frame)
            buffer.setSample(channel, frame, noise.nextFloat() * 2.0f - 1.0f);
    juce::MidiBuffer midi;
    core.processBlock(buffer, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int frame = 0; frame < 256; ++frame)
            if (!std::isfinite(buffer.getSample(channel, frame)))
                __builtin_trap();
}

} // namespace velmora::fuzz
