#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

namespace velmora
{

class CachedXmlDocument;
class MidiControllerMap;
class ModifiedFlag;
class PresetFileWriter;
class UndoHistory;

namespace filesystem
{
class FileSystem;
}

/// The processor's services for widgets and the editor. Message thread; the engine's figures
/// are read without a lock and may be a block old.
class ProcessCoreCallback
{
public:
    virtual ~ProcessCoreCallback() = default;

    virtual juce::String getEngineVersion() const = 0;
    virtual UndoHistory* getUndoHistory() = 0;
    virtual PresetFileWriter* getPresetFileWriter() = 0;
    virtual filesystem::FileSystem* getFileSystem() = 0;
    /// The factory bank.
    virtual CachedXmlDocument* getFactoryBank() = 0;
    /// The per-user settings; null when there is no settings file.
    virtual juce::PropertySet* getSettings() = 0;
    /// The share of the block's time that the engine used, in per cent: 100 and more when it
    /// overran.
    virtual float getCpuLoad() const = 0;
    virtual int getActiveVoiceCount() const = 0;
    virtual MidiControllerMap* getMidiControllerMap() = 0;
    virtual ModifiedFlag* getModifiedFlag() = 0;
};

} // namespace velmora
