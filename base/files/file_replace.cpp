/*
 * Replaces a file's content by writing a temporary sibling, verifying it and renaming it over the
 * target. The block and text overloads pass their bytes to the first one, which resolves a link,
 * checks the folder, has writeAndCheck fill the temporary file, copies the permissions and renames
 * last. The steps before the rename leave the target untouched, so an early return has nothing to
 * undo there.
 */
#include "base/files/file_replace.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace velmora
{

namespace
{

juce::Result failure(const juce::String& what, const juce::File& target)
{
    return juce::Result::fail(what + ": " + target.getFullPathName());
}

/// Where the bytes really go: a link's target, so that the link survives the rename.
juce::File destinationOf(const juce::File& target)
{
    if (!target.isSymbolicLink())
        return target;
    // canonical follows a chain of links to its end, so the rename hits the real file and not a
    // link in between.
    std::error_code error;
    const auto resolved = std::filesystem::canonical(target.getFullPathName().toStdString(), error);
    if (error)
        return target; // a dangling link is replaced by the file
    return juce::File(juce::String(resolved.string()));
}

/// Fills the temporary file; errors name the target, which is what the caller knows.
juce::Result writeAndCheck(const juce::File& file, const void* data, std::size_t size,
                           const juce::File& target)
{
    {
        juce::FileOutputStream out(file);
        if (!out.openedOk())
            return failure("cannot create a temporary file (" + out.getStatus().getErrorMessage() +
                               ") beside",
                           target);
        // The name was free when chosen; should a file have appeared since, start it afresh.
        out.setPosition(0);
        out.truncate();
        if (size > 0 && !out.write(data, size))
            return failure("cannot write a temporary file beside", target);
        // Buffered bytes may reach the disk only here, so the status is checked again although
        // write succeeded.
        out.flush();
        if (out.getStatus().failed())
            return failure("cannot write a temporary file (" + out.getStatus().getErrorMessage() +
                               ") beside",
                           target);
    }
    // The stream's scope has ended, so the file is closed before it is read back. The length is
    // compared first, which spares loading a file of the wrong size; when size is 0 the length
    // alone decides and data is never touched.
    juce::MemoryBlock written;
    if (file.getSize() != static_cast<juce::int64>(size) ||
        (size > 0 && (!file.loadFileAsData(written) || written.getSize() != size ||
                      std::memcmp(written.getData(), data, size) != 0)))
        return failure("a temporary file does not read back as written beside", target);
    return juce::Result::ok();
}

} // namespace

juce::Result replaceFile(const juce::File& target, const void* data, std::size_t size)
{
    if (target == juce::File())
        return juce::Result::fail("no file to write");
    const auto destination = destinationOf(target);
    if (destination.isDirectory())
        return failure("a folder is in the way", destination);
    if (!destination.getParentDirectory().isDirectory())
        return failure("the folder does not exist", destination);

    // Placed beside the resolved destination, not beside the link, because rename cannot cross
    // file systems. Its destructor deletes the file on the early returns below; after a successful
    // rename that name no longer exists.
    juce::TemporaryFile temporary(destination, juce::TemporaryFile::useHiddenFile);
    const auto& temporaryFile = temporary.getFile();
    if (auto written = writeAndCheck(temporaryFile, data, size, destination); written.failed())
        return written;

    const auto from = temporaryFile.getFullPathName().toStdString();
    const auto to = destination.getFullPathName().toStdString();
    std::error_code error;
    // Copied before the rename, so that the new content does not first appear under the temporary
    // file's own permissions.
    if (destination.existsAsFile())
    {
        const auto permissions = std::filesystem::status(to, error).permissions();
        if (!error)
            std::filesystem::permissions(from, permissions, error);
    }
    std::filesystem::rename(from, to, error);
    if (error)
        return failure("cannot replace (" + juce::String(error.message()) + ")", destination);
    return juce::Result::ok();
}

juce::Result replaceFile(const juce::File& target, const juce::MemoryBlock& data)
{
    return replaceFile(target, data.getData(), data.getSize());
}

juce::Result replaceFile(const juce::File& target, const juce::String& text)
{
    // The byte count leaves out the terminating zero, so none lands in the file.
    return replaceFile(target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

} // namespace velmora
