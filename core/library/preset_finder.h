#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace velmora
{

class LockedStringList;
class PresetFileWriter;
namespace filesystem
{
class FileSystem;
}

/// Where a found preset lives.
enum class FoundPresetKind : std::int32_t
{
    hostBankMember = 0,
    factoryProgram = 1,
    userProgramFile = 2,
    userBankMember = 3,
    fxbBankMember = 4,
    /// An FXP file, or an FXB file that holds one program.
    singleProgramFile = 5,
};

/// One preset found in the library, as the browser lists it.
struct FoundPreset
{
    juce::String id;
    /// The folder, bank or root it was found in.
    juce::String parentId;
    juce::String name;
    juce::String tags;
    juce::String author;
    juce::String notes;
    FoundPresetKind kind = FoundPresetKind::factoryProgram;
    /// Whatever the caller handed to the scan.
    bool callerFlag = false;
    /// A member of a bank (host bank, XML bank or FXB).
    bool inBank = false;
};

namespace presetfinder
{

/// The filter modes: words, or the favourites.
inline constexpr int wordsMode = 0;
inline constexpr int favouritesMode = 1;

/// Receives the records of a running scan in batches, on the scanning thread.
class Callback
{
public:
    virtual ~Callback() = default;
    /// The records found since the last call; the scanner empties the vector afterwards.
    virtual void presetFound(std::vector<FoundPreset>& batch) = 0;
    /// Asked before every file: true ends the scan there, keeping what was found so far.
    virtual bool shouldStop() { return false; }
};

/// In favourites mode: whether the favourites hold the id. In any other mode: whether every word
/// occurs, ignoring case, in at least one of the id, name, tags and author (never the notes);
/// no words match everything.
bool matchesFilter(int mode, const LockedStringList& favourites, const juce::StringArray& words,
                   const juce::String& id, const juce::String& name, const juce::String& tags,
                   const juce::String& author);

/// Lists the presets of one library folder (not its sub-folders): the product's programs in its
/// XML files (single programs and banks), FXB files and FXP files, in that order and each kind
/// in the order of the directory listing, which matches the extensions ignoring case; hidden
/// files are skipped, and so are unreadable, empty, foreign and nameless ones. Records that pass
/// `matchesFilter` are appended to `results`. With a callback, after every 10th record made
/// (matching or not) `results` is handed over and emptied; what remains at the end stays in
/// `results`. A callback that asks to stop ends the scan before its next file.
///
/// A bank's members are numbered by position among all its child elements; a member without a
/// "Name" is skipped but keeps its number. A bank whose root has no "Application" counts as the
/// product's when its member has it. Keeps no state; runs on the preset search thread.
void scan(int mode, const LockedStringList& favourites, const filesystem::FileSystem& fileSystem,
          const PresetFileWriter& reader, const juce::StringArray& words,
          const juce::String& folderId, bool callerFlag, std::vector<FoundPreset>& results,
          Callback* callback);

} // namespace presetfinder

} // namespace velmora
