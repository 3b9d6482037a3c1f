#pragma once

#include "core/library/preset_finder.h"
#include "core/settings/locked_string_list.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace velmora
{

class PresetFileWriter;
namespace filesystem
{
class FileSystem;
}

namespace presetsearch
{

/// The words of a search text: every "," becomes a space, the text is split at white space
/// with quoted strings (" or ') kept together, each token loses its outer quotes and white
/// space, and empty tokens are dropped.
juce::StringArray splitWords(const juce::String& text);

/// The "Program" children of the factory bank (counted from 1 among all child elements)
/// whose id "[Fact]/k" is not in `deleted` and that match the filter, appended to `found`.
void listFactoryPresets(int mode, const LockedStringList& list, const juce::StringArray& words,
                        const LockedStringList& deleted, const juce::XmlElement* factoryBank,
                        std::vector<FoundPreset>& found);

/// The matching "Program" children of the host's bank text as "[BkCk]/k"; nothing for an
/// empty or unreadable text.
void listBankPresets(int mode, const LockedStringList& list, const juce::StringArray& words,
                     const juce::String& bankText, std::vector<FoundPreset>& found);

/// What one run lists: a search over the whole library, or one folder.
struct Request
{
    enum class Kind
    {
        search,
        folderListing
    };

    Kind kind = Kind::folderListing;
    /// `presetfinder::wordsMode` or `presetfinder::favouritesMode`.
    int mode = presetfinder::wordsMode;
    /// The favourites for a favourites search.
    LockedStringList list;
    juce::StringArray words;
    /// The folder a listing lists.
    juce::String folderId;
    /// The hidden factory presets, read from the settings on the message thread.
    LockedStringList deletedFactoryPresets;
};

/// The library a run reads; none is owned, all outlive the run.
struct Library
{
    const filesystem::FileSystem& fileSystem;
    const PresetFileWriter& reader;
    /// The factory bank's document, or null.
    const juce::XmlElement* factoryBank = nullptr;
    juce::String bankText;
};

/// One run of a request, on the thread that calls `run` (the "PresetSearch" thread). Found
/// presets go to `deliver` in batches (at most every 10 examined presets, and once per folder
/// or root); `shouldExit` is asked before each file and between steps, and once it says yes
/// nothing more is scanned or delivered. A folder reached more than once, through links or a
/// loop of links, is searched once.
class Job final : private presetfinder::Callback
{
public:
    using Deliver = std::function<void(std::vector<FoundPreset>&)>;

    Job(Library library, Request request, std::function<bool()> shouldExit, Deliver deliver);

    void run();

private:
    void searchFolder(const juce::String& folderId);
    void scanFolder(const juce::String& folderId);
    void hand(std::vector<FoundPreset>& found);

    void presetFound(std::vector<FoundPreset>& batch) override { hand(batch); }
    bool shouldStop() override { return shouldExit_(); }

    Library library_;
    Request request_;
    std::function<bool()> shouldExit_;
    Deliver deliver_;
    /// The real paths of the folders already searched in this run.
    std::set<std::string> visited_;
};

} // namespace presetsearch
} // namespace velmora
