/*
 * Finds a resource near a module and loads it whole into memory. The folders around the module
 * decide where to look, and the first candidate that opens is read; a missing module or file, or a
 * failed read, is thrown as a std::runtime_error. readBundleResource only supplies the running
 * module to readModuleBundleResource.
 */
#include "base/resources/bundle_reader.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

namespace velmora
{

std::vector<juce::File> bundleResourceFolders(const juce::File& module)
{
    const juce::File folder = module.getParentDirectory();
    if (folder.hasFileExtension("lv2"))
        return {folder};
    const juce::File contents = folder.getParentDirectory();
    // VST3, Audio Unit and RTAS bundles keep their code in a folder below Contents.
    if (contents.getFileName() == "Contents" &&
        contents.getParentDirectory().hasFileExtension("vst3;component;dpm"))
        return {contents.getChildFile("Resources")};
    // getSiblingFile steps up from the module's folder: a program in /usr/bin gives
    // /usr/bin/Velmora_resources, then /usr/share/velmora.
    return {folder.getChildFile("Velmora_resources"),
            folder.getSiblingFile("share").getChildFile("velmora")};
}

juce::MemoryBlock readModuleBundleResource(const juce::File& module, const juce::String& name,
                                           const juce::String& type)
{
    if (!module.existsAsFile())
        throw std::runtime_error("Could not open bundle");

    const juce::String fileName = name + "." + type;
    std::unique_ptr<juce::FileInputStream> stream;
    for (const juce::File& folder : bundleResourceFolders(module))
    {
        const juce::File file = folder.getChildFile(fileName);
        if (!file.existsAsFile())
            continue;
        // A file that exists but cannot be opened gives null, and the search goes on in the next
        // folder.
        stream = file.createInputStream();
        if (stream != nullptr)
            break;
    }
    if (stream == nullptr)
        throw std::runtime_error("Could not open resource file");

    const juce::int64 length = stream->getTotalLength();
    // A negative length means the size is unknown. The upper bound matters where size_t is
    // narrower than 64 bits, as the cast below would cut the length.
    if (length < 0 || static_cast<juce::uint64>(length) > std::numeric_limits<std::size_t>::max())
        throw std::runtime_error("Could not read resource file size");
    const auto size = static_cast<std::size_t>(length);

    juce::MemoryBlock block;
    try
    {
        block.setSize(size);
    }
    catch (const std::bad_alloc&)
    {
        throw std::runtime_error("Could not allocate memory for resource");
    }
    // An empty file may have no buffer, so null is a failure only for a nonzero size.
    if (size > 0 && block.getData() == nullptr)
        throw std::runtime_error("Could not allocate memory for resource");

    // Reads come in pieces of at most an int's range.
    std::size_t done = 0;
    while (done < size)
    {
        const int piece =
            static_cast<int>(std::min<std::size_t>(size - done, std::numeric_limits<int>::max()));
        const int got = stream->read(static_cast<char*>(block.getData()) + done, piece);
        // Zero is a failure too: the file ended before the length measured above, and carrying on
        // would loop forever.
        if (got <= 0)
            throw std::runtime_error("Could not read resource fork");
        done += static_cast<std::size_t>(got);
    }
    return block;
}

juce::MemoryBlock readBundleResource(const juce::String& /*identifier*/, const juce::String& name,
                                     const juce::String& type)
{
    return readModuleBundleResource(
        juce::File::getSpecialLocation(juce::File::currentExecutableFile), name, type);
}

} // namespace velmora
