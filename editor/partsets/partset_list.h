#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace velmora
{

namespace filesystem
{
class FileSystem;
}

/// One entry of the partset browser.
struct PartsetEntry
{
    juce::String name;
    /// "[FPrt]/n" for the n-th child of the factory document (counted from 1), "[Part]/" +
    /// kind + "/" + file name for a user partset file.
    juce::String id;

    bool operator==(const PartsetEntry&) const = default;
};

/// The partsets of one kind and their removal, without any component. Message thread.
namespace partsetlist
{

/// The id of the n-th factory partset (counted from 1).
juce::String factoryId(int position);

/// The folder of the kind's user partsets, "" when the kind's name cannot be a folder name.
/// Not created.
juce::File userFolder(const filesystem::FileSystem& fileSystem, const juce::String& kind);

/// The factory partsets not in `deleted` (compared ignoring case), in document order, named by
/// their "Name" attribute, then every "*.xml" file of the user folder in the order the
/// directory lists them, named without the extension. A document that does not parse lists no
/// factory partsets; a missing folder no user partsets.
std::vector<PartsetEntry> list(const juce::String& factoryXml, const juce::StringArray& deleted,
                               const filesystem::FileSystem* fileSystem, const juce::String& kind);

/// Removes the partsets: deletes a user partset's file when it exists (a file that cannot be
/// deleted stays), adds a factory id to `deleted` once (ignoring case). Other ids are ignored.
void remove(const juce::StringArray& ids, juce::StringArray& deleted,
            const filesystem::FileSystem* fileSystem);

} // namespace partsetlist

} // namespace velmora
