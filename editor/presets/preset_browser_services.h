#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

namespace velmora
{

class CachedXmlDocument;
class LockedStringList;
class ModalOwner;
class PresetFileWriter;
class PresetLoader;
namespace filesystem
{
class FileSystem;
}

/// The preset manager's modes, fixed for the life of a manager.
enum class PresetManagerMode : int
{
    load = 0,
    save = 1,
    editMidiPrograms = 2
};

/// What the library tree and the result list read and change, handed down by the preset
/// manager. None is owned; all outlive the panes.
struct PresetBrowserServices
{
    PresetManagerMode mode = PresetManagerMode::load;
    /// May be null: then nothing is read from or stored in the settings.
    juce::PropertySet* settings = nullptr;
    const filesystem::FileSystem* fileSystem = nullptr;
    const PresetFileWriter* reader = nullptr;
    /// The factory bank; may be null.
    const CachedXmlDocument* factoryBank = nullptr;
    /// May be null: then nothing is auditioned or exported.
    PresetLoader* presetLoader = nullptr;
    /// The manager's favourites, which the panes add to and remove from.
    LockedStringList* favourites = nullptr;
    /// The XML text of the bank the host's state delivered; empty when there is none.
    juce::String bankText;
    /// The editor's zoom, for the dialogs the panes open.
    double dialogScale = 1.0;
    /// The editor, which the panes' alerts and dialogs belong to; may be null.
    ModalOwner* modalOwner = nullptr;
};

} // namespace velmora
