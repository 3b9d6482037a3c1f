#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace velmora
{

/// One parameter of a partset and the attribute under which partset documents store it.
struct PartsetParameter
{
    std::int32_t index = 0;
    juce::String attributeName;
};

/// A partset definition: which parameters a partset of this kind holds, and where its browser
/// panel sits on the product panel.
struct PartsetInfo
{
    /// The kind name: the key of the kind's factory partsets and deleted list, and the suffix of
    /// the setting "DeletedFactoryPartsets".
    juce::String name;
    /// Groups the entries of the partset browser.
    juce::String groupName;
    std::vector<PartsetParameter> parameters;
    /// The top-left corner of the partset browser on the product panel, in pixels.
    std::int32_t browserX = 0;
    std::int32_t browserY = 0;

    /// The browser's x position: a position, not a size, whatever the name says.
    std::int32_t getWidth() const noexcept { return browserX; }
    /// The browser's y position.
    std::int32_t getHeight() const noexcept { return browserY; }
};

/// Where the registry keeps the user's deleted factory partsets: the setting
/// "DeletedFactoryPartsets" + kind. Empty functions read nothing and write nothing, as without a
/// settings file.
struct DeletedPartsetSettings
{
    std::function<juce::StringArray(const juce::String& kind)> read;
    /// An empty list removes the setting.
    std::function<void(const juce::String& kind, const juce::StringArray& ids)> write;
};

/// The processor's partset definitions by id, and per kind the factory partsets document and
/// the factory partsets that the user deleted. The process object fills it at start-up.
///
/// Message thread.
class PartsetRegistry
{
public:
    explicit PartsetRegistry(DeletedPartsetSettings settings = {});
    /// Writes back the deleted lists that this instance changed (see `setDeletedFactoryPartsets`).
    ~PartsetRegistry();

    PartsetRegistry(const PartsetRegistry&) = delete;
    PartsetRegistry& operator=(const PartsetRegistry&) = delete;

    /// Defines (or redefines) a partset. The first definition of a kind reads the kind's deleted
    /// list from the settings.
    void addPartset(int id, const PartsetInfo& info);
    /// The factory partsets of a kind: a document with root "Partsets" or "Bank".
    void setFactoryPartsetsXml(const juce::String& kind, const juce::String& text);

    int getNumPartsets() const noexcept { return static_cast<int>(definitions_.size()); }
    /// Throws std::runtime_error "Invalid partsetId" for an id without a definition.
    PartsetInfo getPartset(int id) const;
    /// The id of the index-th definition in id order (a negative index gives the first); throws
    /// std::runtime_error "Invalid partset index" at or past the number of definitions.
    int getPartsetIdByIndex(int index) const;

    /// Empty for a kind without data.
    juce::String getFactoryPartsetsXml(const juce::String& kind) const;
    /// Partset ids; empty for a kind without data.
    juce::StringArray getDeletedFactoryPartsets(const juce::String& kind) const;
    /// Stores the list for the kind (the partset browser does when it closes with OK). Only a
    /// list that differs from the one held is written back at destruction, so that an instance
    /// does not undo another instance's change to a kind it left alone.
    void setDeletedFactoryPartsets(const juce::String& kind, const juce::StringArray& ids);

private:
    struct KindData
    {
        juce::String factoryPartsetsXml;
        juce::StringArray deletedFactoryPartsets;
        bool deletedChanged = false;
    };

    /// The kind's entry, made (with its deleted list read back) when missing.
    KindData& kindData(const juce::String& kind);
    void writeBack() const;

    DeletedPartsetSettings settings_;
    std::map<int, PartsetInfo> definitions_;
    std::map<juce::String, KindData> kinds_;
};

} // namespace velmora
