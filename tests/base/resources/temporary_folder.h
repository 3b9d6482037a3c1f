#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace velmora::test
{

/// A fresh folder below the system's temporary folder, removed with everything in it.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder_(juce::File::getSpecialLocation(juce::File::tempDirectory)
                      .getNonexistentChildFile("velmora-resources-test", "", false))
    {
        folder_.createDirectory();
    }
    ~TemporaryFolder() { folder_.deleteRecursively(); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const juce::File& folder() const { return folder_; }

    /// Writes `bytes` to the file at `path` below the folder, making its folders; the file must
    /// not exist yet.
    juce::File write(const juce::String& path, const std::string& bytes) const
    {
        juce::File file = folder_.getChildFile(path);
        file.getParentDirectory().createDirectory();
        if (bytes.empty()) // replaceWithData would delete the file
            file.create();
        else
            file.replaceWithData(bytes.data(), bytes.size());
        return file;
    }

private:
    juce::File folder_;
};

} // namespace velmora::test
