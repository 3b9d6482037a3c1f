#pragma once

#include <juce_core/juce_core.h>

namespace velmora::filesystem
{

/// The library's two folders below the library root.
inline constexpr const char* presetsFolderName = "Presets";
inline constexpr const char* partsetsFolderName = "Partsets";

/// The library's folders on the disk and the paths that preset ids name. Paths are absolute
/// texts; an empty path names nothing. No path made from an id leaves its library folder: an
/// id whose path has a ".." part, or does not begin with "/" after its tag, names nothing, and
/// so does every id when the library folder cannot be made. (Links inside the folder still
/// lead wherever they point.) Any thread.
class FileSystem
{
public:
    virtual ~FileSystem() = default;

    /// The folder for a name ("Presets", "Partsets"), created with its parents when missing;
    /// empty when it cannot be made or the name is not a plain folder name.
    virtual juce::String getLibraryFolder(const juce::String& name) const = 0;
    /// Whether the path exists and is a folder.
    virtual bool isFolder(const juce::String& path) const = 0;
    /// For "[User]", "[UsBk]", "[UsFb]" and "[UsFp]" ids the presets folder followed by the
    /// id's path, for "[Part]" ids the partsets folder followed by it; empty for every other
    /// id. Bank member ids keep their "/k" at the end.
    virtual juce::String getFolderForId(const juce::String& id) const = 0;
    /// For an id ending with ".xml" (case-sensitive), the path of the same file without that
    /// extension (only the last ".xml" goes: "a.b.xml" gives "a.b"); otherwise empty. The save
    /// path appends ".xml" again.
    virtual juce::String getFileForName(const juce::String& id) const = 0;
};

/// The library in the folder the settings name ("LibraryRoot"): with a root R, the folder for a
/// name is R/Velmora/name; with an empty root it is the application-support folder's
/// Tavrin/Velmora/name. A root may begin with "~/"; any other root that is not absolute names
/// no folder.
class FileSystemImpl final : public FileSystem
{
public:
    explicit FileSystemImpl(const juce::String& libraryRoot) : libraryRoot_(libraryRoot) {}

    FileSystemImpl(const FileSystemImpl&) = delete;
    FileSystemImpl& operator=(const FileSystemImpl&) = delete;

    juce::String getLibraryFolder(const juce::String& name) const override;
    bool isFolder(const juce::String& path) const override;
    juce::String getFolderForId(const juce::String& id) const override;
    juce::String getFileForName(const juce::String& id) const override;

private:
    const juce::String libraryRoot_;
};

/// A file for an absolute path text; none (juce::File()) for an empty or relative one, which
/// JUCE would otherwise take relative to the working folder.
juce::File fileForPath(const juce::String& path);

} // namespace velmora::filesystem
