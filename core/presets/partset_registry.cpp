/*
 * Keeps partset definitions by id and, separately, data by kind name, which several definitions
 * may share. The first call that needs a kind's entry creates it and reads its deleted list from
 * the settings. Later changes stay in memory with a mark, and the destructor writes the marked
 * lists back.
 */
#include "core/presets/partset_registry.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <stdexcept>

namespace velmora
{

PartsetRegistry::PartsetRegistry(DeletedPartsetSettings settings) : settings_(std::move(settings))
{
}

PartsetRegistry::~PartsetRegistry()
{
    try
    {
        writeBack();
    }
    catch (...)
    {
        // The settings stay as they were; a destructor must not throw.
    }
}

void PartsetRegistry::writeBack() const
{
    if (!settings_.write)
        return;
    std::set<juce::String> written;
    // Walks the definitions, so a kind is written only while some definition carries its name. The
    // set makes kinds shared by several ids count once.
    for (const auto& [id, info] : definitions_)
    {
        if (!written.insert(info.name).second)
            continue;
        const auto found = kinds_.find(info.name);
        if (found != kinds_.end() && found->second.deletedChanged)
            settings_.write(info.name, found->second.deletedFactoryPartsets);
    }
}

PartsetRegistry::KindData& PartsetRegistry::kindData(const juce::String& kind)
{
    // Reads the settings only when the entry is new, so a list changed in memory is not
    // overwritten. Map entries do not move, so the returned reference survives later insertions.
    const auto [entry, made] = kinds_.try_emplace(kind);
    if (made && settings_.read)
        entry->second.deletedFactoryPartsets = settings_.read(kind);
    return entry->second;
}

void PartsetRegistry::addPartset(int id, const PartsetInfo& info)
{
    kindData(info.name);
    definitions_.insert_or_assign(id, info);
}

void PartsetRegistry::setFactoryPartsetsXml(const juce::String& kind, const juce::String& text)
{
    kindData(kind).factoryPartsetsXml = text;
}

PartsetInfo PartsetRegistry::getPartset(int id) const
{
    const auto found = definitions_.find(id);
    if (found == definitions_.end())
        throw std::runtime_error("Invalid partsetId");
    return found->second;
}

int PartsetRegistry::getPartsetIdByIndex(int index) const
{
    if (definitions_.empty() || index >= getNumPartsets())
        throw std::runtime_error("Invalid partset index");
    // With ids 3, 7 and 9, index 1 gives 7 and index -1 gives 3.
    return std::next(definitions_.begin(), std::max(index, 0))->first;
}

juce::String PartsetRegistry::getFactoryPartsetsXml(const juce::String& kind) const
{
    const auto found = kinds_.find(kind);
    return found != kinds_.end() ? found->second.factoryPartsetsXml : juce::String();
}

juce::StringArray PartsetRegistry::getDeletedFactoryPartsets(const juce::String& kind) const
{
    const auto found = kinds_.find(kind);
    return found != kinds_.end() ? found->second.deletedFactoryPartsets : juce::StringArray();
}

void PartsetRegistry::setDeletedFactoryPartsets(const juce::String& kind,
                                                const juce::StringArray& ids)
{
    auto& data = kindData(kind);
    // An equal list, order included, leaves the mark alone. Once set, the mark stays even if a
    // later call restores the original list.
    if (data.deletedFactoryPartsets == ids)
        return;
    data.deletedFactoryPartsets = ids;
    data.deletedChanged = true;
}

} // namespace velmora
