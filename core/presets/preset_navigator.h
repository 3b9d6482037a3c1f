#pragma once

#include "core/settings/locked_string_list.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace velmora
{

class CachedXmlDocument;
class PresetFileWriter;

namespace filesystem
{
class FileSystem;
}

/// Previous and next preset: the neighbours of an id among its siblings, wrapping at the ends.
/// The siblings are the list the browser handed in when it contains the id, else the factory
/// bank's programs for factory and other ids, else the presets of the user folder the id lies
/// in. Message thread.
class PresetNavigator
{
public:
    /// None is owned; all outlive the navigator.
    PresetNavigator(const PresetFileWriter& reader, const filesystem::FileSystem& fileSystem,
                    const CachedXmlDocument& factoryBank);

    /// Empty when the id has no siblings.
    juce::String getPreviousId(const juce::String& id);
    juce::String getNextId(const juce::String& id);
    /// Replaces the sibling list with a copy of `ids`.
    void setSiblingList(const LockedStringList& ids);

private:
    /// The sibling list, rebuilt for the id unless it holds it.
    const LockedStringList& siblingsOf(const juce::String& id);
    LockedStringList buildSiblings(const juce::String& id) const;

    const PresetFileWriter& reader_;
    const filesystem::FileSystem& fileSystem_;
    const CachedXmlDocument& factoryBank_;
    std::unique_ptr<LockedStringList> siblings_;
};

} // namespace velmora
