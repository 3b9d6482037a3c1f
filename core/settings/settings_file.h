#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace velmora
{

/// The per-user settings: named text values in one XML file that every instance of the plug-in
/// shares, each instance through its own object. The file has the layout of JUCE's properties
/// files ("PROPERTIES" holding "VALUE" elements with "name" and "val"), so older files read as
/// they are.
///
/// An instance writes only what it changed: a save reads the file as it is on the disk at that
/// moment, applies the keys this object set or removed since it last read or wrote the file, and
/// replaces the file safely (`replaceFile`), under a lock on the folder that other instances
/// and processes take too. Keys that another instance changed meanwhile are kept, and this
/// object sees them from then on. Values are read and changed through the `juce::PropertySet`
/// operations (guarded by its lock); a change starts a timer that saves after a delay, and the
/// destructor saves what is still pending.
///
/// Made on any thread; the timer saves on the message thread.
class SettingsFile : public juce::PropertySet, private juce::Timer
{
public:
    static constexpr int defaultSaveDelayMs = 3000;

    /// Reads the file now (a missing file gives no values). A negative delay saves only when
    /// asked to and on destruction.
    explicit SettingsFile(const juce::File& file, int saveDelayMs = defaultSaveDelayMs);
    /// Saves the pending changes.
    ~SettingsFile() override;

    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    const juce::File& getFile() const noexcept { return file_; }
    /// False when the file existed but was not a settings file when last read; such a file is
    /// replaced whole by the next save.
    bool isValidFile() const;
    /// Whether this object holds changes that the file does not have yet.
    bool needsToBeSaved() const;
    /// Saves when there are changes; true when nothing was pending or the save worked.
    bool saveIfNeeded();
    /// Merges this object's changes into the file as it now is and writes it; also creates the
    /// file's folder. False, with the changes still pending, when it could not be written.
    bool save();
    /// Reads the file anew, keeping this object's pending changes on top of it. False when the
    /// file is not readable (the values then stay as they were).
    bool reload();

private:
    void propertyChanged() override;
    void timerCallback() override;

    const juce::File file_;
    const int saveDelayMs_;
    /// The values as this object last read them from, or wrote them to, the file; what differs
    /// from them is this object's own change.
    juce::StringPairArray onDisk_{false};
    bool loadedOk_ = false;
};

/// Where the settings live: the file, and the older files whose values a first start takes
/// over, in order.
struct SettingsLocations
{
    juce::File file;
    std::vector<juce::File> olderFiles;
};

/// The application-support folder + "Tavrin/Velmora.xml"; the older files are where earlier
/// versions kept them (JUCE's default per-user and all-users properties file locations).
SettingsLocations defaultSettingsLocations();

/// Opens the settings file. When it does not exist yet, the values of each older file are
/// taken over: copied, saved into the new file, and only then is the older file deleted (never
/// when it is the new file itself). Then the version check: when the stored "Version" differs
/// from this version in its first or second component and "DefaultPreset" is a factory id, the
/// default preset is cleared, so that it falls back to the built-in one. Finally "Version" is
/// set to this version. Null only when no settings file can be named.
std::unique_ptr<SettingsFile> createSettingsFile();
std::unique_ptr<SettingsFile>
createSettingsFile(const SettingsLocations& where,
                   int saveDelayMs = SettingsFile::defaultSaveDelayMs);

} // namespace velmora
