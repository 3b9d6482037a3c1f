#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

class PartsetRegistry;
class PresetManagerModel;
class PresetNavigator;

/// Preset operations for the editor and the preset manager. Message thread.
class PresetLoader
{
public:
    virtual ~PresetLoader() = default;

    virtual PresetManagerModel* getPresetManagerModel() = 0;
    virtual PresetNavigator* getPresetNavigator() = 0;
    virtual PartsetRegistry* getPartsetRegistry() = 0;
    /// After every whole-program change: the engine is reset and the undo history cleared.
    virtual void onProgramLoaded() = 0;
    /// Loads a program by id, with processing suspended while it changes; false when it could
    /// not be loaded. True, changing nothing, when the program already is that one, unmodified.
    /// With `readMidiList` the list the preset carries replaces the MIDI program table;
    /// without, it is an audition, whose list a load popup's OK may keep.
    virtual bool loadPreset(const juce::String& id, bool readMidiList) = 0;
    /// Applies a partset as one undo step; false for an unknown partset or id.
    virtual bool loadPartset(int partsetId, const juce::String& id) = 0;
    /// The document text of the preset an id names; empty when there is none.
    virtual juce::String exportPreset(const juce::String& id) = 0;
    /// Writes a preset file for the id with the given attributes; throws std::runtime_error
    /// with a text for the user when it cannot, and then leaves any older file as it was.
    virtual void savePreset(const juce::String& id, const juce::String& xmlText,
                            const juce::String& name, const juce::String& author,
                            const juce::String& tags, const juce::String& notes) = 0;
};

} // namespace velmora
