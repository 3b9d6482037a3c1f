#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace velmora::test
{

/// A fresh folder of its own below the system's temporary folder, removed with everything in
/// it.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        // Made atomically: tests run side by side in several processes.
        std::string pattern = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getChildFile("velmora-resources-XXXXXX")
                                  .getFullPathName()
                                  .toStdString();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        folder_ = juce::File(pattern);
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
