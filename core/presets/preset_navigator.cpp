/*
 * Finds the neighbours of a preset id in a cached list of sibling ids. Both directions go through
 * siblingsOf, which keeps the list while it contains the id and otherwise has buildSiblings make a
 * new one from the factory bank or a folder scan. A list from setSiblingList therefore lasts until
 * an id outside it is asked for.
 */
#include "core/presets/preset_navigator.h"

#include "core/library/preset_finder.h"
#include "core/library/preset_id.h"
#include "core/presets/cached_xml_document.h"

namespace velmora
{

PresetNavigator::PresetNavigator(const PresetFileWriter& reader,
                                 const filesystem::FileSystem& fileSystem,
                                 const CachedXmlDocument& factoryBank)
    : reader_(reader), fileSystem_(fileSystem), factoryBank_(factoryBank)
{
}

juce::String PresetNavigator::getPreviousId(const juce::String& id)
{
    return siblingsOf(id).previous(id);
}

juce::String PresetNavigator::getNextId(const juce::String& id)
{
    return siblingsOf(id).next(id);
}

void PresetNavigator::setSiblingList(const LockedStringList& ids)
{
    siblings_ = std::make_unique<LockedStringList>(ids);
}

const LockedStringList& PresetNavigator::siblingsOf(const juce::String& id)
{
    // While the id is listed the folder is not scanned again, so presets added to it meanwhile do
    // not show up.
    if (siblings_ == nullptr || !siblings_->contains(id))
        siblings_ = std::make_unique<LockedStringList>(buildSiblings(id));
    return *siblings_;
}

LockedStringList PresetNavigator::buildSiblings(const juce::String& id) const
{
    juce::StringArray ids;
    const bool inBankFile = tags::userBank(id) || tags::userFxbBank(id);
    if (!tags::user(id) && !inBankFile && !tags::userFxp(id))
    {
        // Every child of the factory bank counts, named or not.
        if (const auto* bank = factoryBank_.get())
            for (int k = 1; k <= bank->getNumChildElements(); ++k)
                ids.add(juce::String(tags::factoryTag) + "/" + juce::String(k));
        return LockedStringList(ids);
    }

    // The folder the id lies in: for a bank member, the folder of its bank file.
    juce::String folder = id.upToLastOccurrenceOf("/", false, false);
    // A bank member has one level more: "tag/Folder/Bank/3" was cut to "tag/Folder/Bank" above and
    // becomes "tag/Folder" here.
    if (inBankFile)
        folder = folder.upToLastOccurrenceOf("/", false, false);
    // Ids of bank members and fxp files carry tags of their own, but the scan is given the folder
    // under the user tag.
    folder = replaceTag(folder, tags::userTag);

    std::vector<FoundPreset> found;
    presetfinder::scan(presetfinder::wordsMode, LockedStringList(), fileSystem_, reader_, {},
                       folder, false, found, nullptr);
    for (const FoundPreset& preset : found)
        ids.add(preset.id);
    return LockedStringList(ids);
}

} // namespace velmora
