#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace velmora
{

/// The program as it was when a popup (the preset manager, the partset browser) opened, to put
/// back when the popup is cancelled. Taken whole by `PluginCore::takeProgramSnapshot` and put
/// back only by `PluginCore::restoreProgram`, both under the processor's program lock; the
/// editor keeps it on the message thread.
struct ProgramSnapshot
{
    /// With the MIDI program change list.
    juce::String programXml;
    juce::String loadedProgramXml;
    juce::String compareSnapshot;
    juce::String presetId;
    bool modified = false;
    /// How many times the host had restored its state when the snapshot was taken. A snapshot
    /// from before a later restore belongs to a program that is gone: it is not put back, and
    /// what its popup did is not kept.
    std::uint64_t hostRestores = 0;
    /// How many presets the editor had auditioned: a later count means that the user chose one
    /// while the popup was open.
    std::uint64_t auditions = 0;
};

} // namespace velmora
