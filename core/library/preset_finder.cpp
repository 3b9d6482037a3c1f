/*
 * Scans one library folder for presets and collects a record for each program of this product that
 * passes the filter. XML, FXB and FXP files are read in turn; each document goes to a Scanner,
 * which builds the ids, filters the records and hands them over in batches. With a callback, the
 * results vector is a buffer emptied after each batch, so the caller must still collect what
 * remains in it when scan returns. Without one, it simply gathers every match.
 */
#include "core/library/preset_finder.h"

#include "base/xml/xml_text.h"
#include "core/library/file_system.h"
#include "core/library/preset_file_writer.h"
#include "core/library/preset_id.h"
#include "core/settings/locked_string_list.h"

namespace velmora::presetfinder
{

namespace
{

constexpr int batchSize = 10;

bool hasApplication(const juce::XmlElement& element)
{
    return element.hasAttribute("Application");
}

bool isOwn(const juce::XmlElement& element)
{
    return PresetFileWriter::isOwnPreset(element.getStringAttribute("Application"));
}

/// One scan's context: where records go and how many were made.
class Scanner
{
public:
    // Keeps references to the favourites, words and results, and a bare callback pointer, so all
    // of them must outlive the scanner.
    Scanner(int mode, const LockedStringList& favourites, const juce::StringArray& words,
            const juce::String& folderId, bool callerFlag, std::vector<FoundPreset>& results,
            Callback* callback)
        : mode_(mode), favourites_(favourites), words_(words), folderId_(folderId),
          callerFlag_(callerFlag), results_(results), callback_(callback)
    {
    }

    /// The bank's named members of this product, with ids made under the tag.
    void addBank(const juce::XmlElement& bank, const juce::String& fileName, const char* tag,
                 FoundPresetKind kind)
    {
        // An "Application" on the bank's root speaks for every member, and the members' own
        // attributes are then not looked at. Without one, each member is judged by itself.
        const bool rootDecides = hasApplication(bank);
        if (rootDecides && !isOwn(bank))
            return;
        int position = 0;
        for (const auto* member : bank.getChildIterator())
        {
            if (member->isTextElement())
                continue;
            // Counted before the ownership test, so skipped members still use up a number and an
            // id keeps pointing at the member's place in the file. If the second of three members
            // is foreign, the ids end in "/1" and "/3".
            ++position;
            if (!rootDecides && !isOwn(*member))
                continue;
            addRecord(*member, joinPath(joinPath(folderId_, fileName), juce::String(position)), tag,
                      kind, true);
        }
    }

    /// A single program of this product.
    void addProgram(const juce::XmlElement& program, const juce::String& path, const char* tag,
                    FoundPresetKind kind)
    {
        if (isOwn(program))
            addRecord(program, path, tag, kind, false);
    }

private:
    void addRecord(const juce::XmlElement& program, const juce::String& path, const char* tag,
                   FoundPresetKind kind, bool inBank)
    {
        FoundPreset record;
        record.name = program.getStringAttribute("Name");
        // Nameless programs are dropped before the batch counter, so they do not bring the next
        // callback nearer.
        if (record.name.isEmpty())
            return;
        // The path still carries the tag of the scanned folder; the new tag tells which kind of
        // file the id leads to. This has to precede the filter, which compares the finished id
        // with the favourites.
        record.id = replaceTag(path, tag);
        record.parentId = folderId_;
        record.tags = program.getStringAttribute("Tags");
        record.author = program.getStringAttribute("Author");
        record.notes = program.getStringAttribute("Notes");
        record.kind = kind;
        record.callerFlag = callerFlag_;
        record.inBank = inBank;
        if (matchesFilter(mode_, favourites_, words_, record.id, record.name, record.tags,
                          record.author))
            results_.push_back(std::move(record));
        // Counts records made, not records matched, so the callback also hears of progress when
        // nothing matches and may receive an empty vector. With 23 records it is called after the
        // 10th and the 20th; matches among the last three stay in the results.
        if (callback_ != nullptr && ++made_ % batchSize == 0)
        {
            callback_->presetFound(results_);
            results_.clear();
        }
    }

    const int mode_;
    const LockedStringList& favourites_;
    const juce::StringArray& words_;
    const juce::String folderId_;
    const bool callerFlag_;
    std::vector<FoundPreset>& results_;
    Callback* const callback_;
    int made_ = 0;
};

juce::Array<juce::File> filesIn(const juce::File& folder, const char* pattern)
{
    // The false keeps the search out of subfolders.
    return folder.findChildFiles(juce::File::findFiles | juce::File::ignoreHiddenFiles, false,
                                 pattern);
}

} // namespace

bool matchesFilter(int mode, const LockedStringList& favourites, const juce::StringArray& words,
                   const juce::String& id, const juce::String& name, const juce::String& tags,
                   const juce::String& author)
{
    // In this mode the search words are ignored altogether.
    if (mode == favouritesMode)
        return favourites.contains(id);
    // Every word must occur in at least one field, but different words may be found in different
    // fields: "warm" and "pad" match a preset named "Pad 1" with the tag "Warm". An empty word
    // list lets everything through.
    for (const auto& word : words)
        if (!id.containsIgnoreCase(word) && !name.containsIgnoreCase(word) &&
            !tags.containsIgnoreCase(word) && !author.containsIgnoreCase(word))
            return false;
    return true;
}

void scan(int mode, const LockedStringList& favourites, const filesystem::FileSystem& fileSystem,
          const PresetFileWriter& reader, const juce::StringArray& words,
          const juce::String& folderId, bool callerFlag, std::vector<FoundPreset>& results,
          Callback* callback)
{
    const auto folder = filesystem::fileForPath(fileSystem.getFolderForId(folderId));
    // Also covers an id that names no place, whose empty juce::File is not a directory.
    if (!folder.isDirectory())
        return;
    Scanner scanner(mode, favourites, words, folderId, callerFlag, results, callback);
    // Asked once before each file, so a bank that has been started is finished first. After a
    // stop, matches since the last batch remain in the results.
    const auto stopped = [callback] { return callback != nullptr && callback->shouldStop(); };

    for (const auto& file : filesIn(folder, "*.xml"))
    {
        if (stopped())
            return;
        const auto text = reader.readXmlText(file.getFullPathName());
        const auto document = text.isNotEmpty() ? parseXml(text) : nullptr;
        if (document == nullptr)
            continue;
        const auto fileName = file.getFileName();
        if (document->hasTagName("Bank"))
            scanner.addBank(*document, fileName, tags::userBankTag,
                            FoundPresetKind::userBankMember);
        else if (document->hasTagName("Program"))
            scanner.addProgram(*document, joinPath(folderId, fileName), tags::userTag,
                               FoundPresetKind::userProgramFile);
    }

    for (const auto& file : filesIn(folder, "*.fxb"))
    {
        if (stopped())
            return;
        const auto document = reader.readFxb(file);
        if (document == nullptr)
            continue;
        const auto fileName = file.getFileName();
        // Members of a real bank are numbered from 1, so the "0" given to a single-program FXB
        // cannot be mistaken for a member position.
        if (document->hasTagName("Bank"))
            scanner.addBank(*document, fileName, tags::userFxbBankTag,
                            FoundPresetKind::fxbBankMember);
        else if (document->hasTagName("Program"))
            scanner.addProgram(*document, joinPath(joinPath(folderId, fileName), "0"),
                               tags::userFxbBankTag, FoundPresetKind::singleProgramFile);
    }

    for (const auto& file : filesIn(folder, "*.fxp"))
    {
        if (stopped())
            return;
        const auto document = reader.readFxp(file);
        // Only a "Program" root is accepted here; an FXP holding any other document is passed
        // over.
        if (document != nullptr && document->hasTagName("Program"))
            scanner.addProgram(*document, joinPath(folderId, file.getFileName()), tags::userFxpTag,
                               FoundPresetKind::singleProgramFile);
    }
}

} // namespace velmora::presetfinder
