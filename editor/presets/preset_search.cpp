/*
 * Collects the presets that match a filter from the factory bank, the host's bank and the user
 * folders, and hands them out in batches. Job::run either scans one folder or goes through those
 * roots in that order, descending with searchFolder. The banks share listPrograms, while folders
 * go through presetfinder::scan, which reports back to the Job as its callback. Batches leave
 * through hand, which also empties the vector so that the next step can reuse it.
 */
#include "editor/presets/preset_search.h"

#include "base/xml/xml_text.h"
#include "core/library/file_system.h"
#include "core/library/preset_id.h"

#include <filesystem>

namespace velmora::presetsearch
{

namespace
{

bool isQuote(juce::juce_wchar c)
{
    return c == '"' || c == '\'';
}

/// Appends the child programs of a bank document under `tag`, counting every child element.
void listPrograms(int mode, const LockedStringList& list, const juce::StringArray& words,
                  const LockedStringList* deleted, const juce::XmlElement& bank, const char* tag,
                  FoundPresetKind kind, bool inBank, std::vector<FoundPreset>& found)
{
    int count = 0;
    for (const auto* child : bank.getChildIterator())
    {
        if (child->isTextElement())
            continue;
        // Counted before the tag test, so an id holds the element's position, not its rank among
        // the programs: for the children Program, Info, Program the ids end in 1 and 3. The
        // hidden-preset ids in deleted depend on this numbering.
        ++count;
        if (!child->hasTagName("Program"))
            continue;
        const auto id = juce::String(tag) + "/" + juce::String(count);
        if (deleted != nullptr && deleted->contains(id))
            continue;
        FoundPreset preset;
        preset.id = id;
        preset.parentId = tag;
        preset.name = child->getStringAttribute("Name", "untitled");
        preset.tags = child->getStringAttribute("Tags");
        preset.author = child->getStringAttribute("Author");
        preset.notes = child->getStringAttribute("Notes");
        preset.kind = kind;
        preset.inBank = inBank;
        // Notes travel with the result but take no part in the match.
        if (presetfinder::matchesFilter(mode, list, words, preset.id, preset.name, preset.tags,
                                        preset.author))
            found.push_back(std::move(preset));
    }
}

/// The folder's path with every link resolved; the path itself when it cannot be resolved.
std::string realPath(const juce::File& folder)
{
    std::error_code error;
    const auto path = std::filesystem::canonical(folder.getFullPathName().toStdString(), error);
    return error ? folder.getFullPathName().toStdString() : path.string();
}

} // namespace

juce::StringArray splitWords(const juce::String& text)
{
    juce::StringArray tokens;
    // Tokens keep their quotes here, and adjacent separators give empty tokens; the loop removes
    // both. The text pad, "warm bass" gives three tokens, the middle one empty, and ends as the
    // words pad and warm bass.
    tokens.addTokens(text.replaceCharacter(',', ' '), " \t\r\n", "\"'");
    juce::StringArray words;
    for (auto token : tokens)
    {
        token = token.trim();
        if (token.isNotEmpty() && isQuote(token[0]))
            token = token.substring(1);
        // Tested for emptiness again, because a token that was a single quote has nothing left
        // after the first cut.
        if (token.isNotEmpty() && isQuote(token.getLastCharacter()))
            token = token.dropLastCharacters(1);
        token = token.trim();
        if (token.isNotEmpty())
            words.add(token);
    }
    return words;
}

void listFactoryPresets(int mode, const LockedStringList& list, const juce::StringArray& words,
                        const LockedStringList& deleted, const juce::XmlElement* factoryBank,
                        std::vector<FoundPreset>& found)
{
    if (factoryBank != nullptr)
        listPrograms(mode, list, words, &deleted, *factoryBank, tags::factoryTag,
                     FoundPresetKind::factoryProgram, false, found);
}

void listBankPresets(int mode, const LockedStringList& list, const juce::StringArray& words,
                     const juce::String& bankText, std::vector<FoundPreset>& found)
{
    if (bankText.isEmpty())
        return;
    if (const auto bank = parseXml(bankText))
        listPrograms(mode, list, words, nullptr, *bank, tags::bankChunkTag,
                     FoundPresetKind::hostBankMember, true, found);
}

Job::Job(Library library, Request request, std::function<bool()> shouldExit, Deliver deliver)
    : library_(std::move(library)), request_(std::move(request)),
      shouldExit_(std::move(shouldExit)), deliver_(std::move(deliver))
{
}

void Job::run()
{
    if (shouldExit_())
        return;
    if (request_.kind == Request::Kind::folderListing)
    {
        scanFolder(request_.folderId);
        return;
    }
    std::vector<FoundPreset> found;
    listFactoryPresets(request_.mode, request_.list, request_.words, request_.deletedFactoryPresets,
                       library_.factoryBank, found);
    hand(found);
    if (shouldExit_())
        return;
    listBankPresets(request_.mode, request_.list, request_.words, library_.bankText, found);
    hand(found);
    // Cleared so that a second run of the same Job searches the folders again.
    visited_.clear();
    searchFolder(tags::userTag);
}

void Job::searchFolder(const juce::String& folderId)
{
    if (shouldExit_())
        return;
    const auto folder = filesystem::fileForPath(library_.fileSystem.getFolderForId(folderId));
    // Checked before the scan, so that a folder reached again through a link is not listed
    // twice.
    if (!folder.isDirectory() || !visited_.insert(realPath(folder)).second)
        return;
    scanFolder(folderId);
    // Asks for direct children only; the recursion goes deeper one level at a time, so the id
    // grows with the path and each folder passes the visited check.
    for (const auto& child : folder.findChildFiles(juce::File::findDirectories, false, "*"))
    {
        if (shouldExit_())
            return;
        searchFolder(folderId + "/" + child.getFileName());
    }
}

void Job::scanFolder(const juce::String& folderId)
{
    std::vector<FoundPreset> found;
    // During the scan, batches reach hand through presetFound; the call after it delivers what is
    // left in found.
    presetfinder::scan(request_.mode, request_.list, library_.fileSystem, library_.reader,
                       request_.words, folderId, false, found, this);
    hand(found);
}

void Job::hand(std::vector<FoundPreset>& found)
{
    // The exit test comes right before delivery, so presets gathered before a stop are dropped,
    // not delivered late.
    if (!found.empty() && !shouldExit_())
        deliver_(found);
    found.clear();
}

} // namespace velmora::presetsearch
